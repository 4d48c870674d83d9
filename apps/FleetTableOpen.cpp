// KestrixFPD's fleet table, opened from the record window over its document.
#include "apps/KestrixWindow.h"

#include "apps/FleetPanel.h"
#include "apps/FleetSave.h"
#include "apps/FleetTableWindow.h"
#include "document/FleetTableModel.h"
#include "files/ByteFile.h"

#include <QFileInfo>
#include <QListView>
#include <QMessageBox>
#include <QStatusBar>

void KestrixWindow::showFleetTable()
{
    if (!m_fleet)
        return;
    if (!m_table) {
        // The whole file, read once; the table decodes a record when it shows it.
        QString error;
        const std::optional<QByteArray> fleet = ByteFile::read(m_fleet->path(), 0, QFileInfo(m_fleet->path()).size(), &error);
        if (!fleet) {
            QMessageBox::warning(this, QStringLiteral("Fleet table"),
                                 QStringLiteral("The fleet table cannot be opened. %1").arg(error));
            return;
        }
        FleetTableWindow::Hooks hooks;
        hooks.showRecord = [this](int id) {
            // Through the aircraft list, so that the record window asks as it always does.
            QListView *list = m_fleet->list();
            list->setCurrentIndex(list->model()->index(id, 0));
            list->scrollTo(list->currentIndex());
            raise();
            activateWindow();
        };
        hooks.save = [this] {
            if (ChangedRecords(m_document).isEmpty()) {
                m_table->statusBar()->showMessage(QStringLiteral("No aircraft has unsaved edits."), 10000);
                return true;
            }
            return SaveChangedRecords(m_table, QStringLiteral("Save planes.dat"), m_fleet->path(), m_document, -1,
                                      kEditsKept, [this] { m_fleet->reloadRecord(); });
        };
        m_table = new FleetTableWindow(m_document, m_fleet->path(), *fleet, int(m_fleet->codes().size()),
                                       std::move(hooks), this);
    }
    m_table->show();
    m_table->raise();
    m_table->activateWindow();
}
