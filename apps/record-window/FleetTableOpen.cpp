// The fleet table, opened from the record window over its document:
// KestrixFPD's fleet, or the folder of plane files Kestrix 2010Z3 opened.
#include "apps/record-window/KestrixWindow.h"

#include "apps/common/ChangedFileNotice.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "apps/record-window/FleetPanel.h"
#include "apps/record-window/SinglePanel.h"

#include <QListView>
#include <QMessageBox>
#include <QStatusBar>

void KestrixWindow::showFleetTable()
{
    if (!m_fleet && m_document.kind() != FileKind::Folder)
        return;
    if (!m_table) {
        // The document's bytes of the file; the table decodes a record when it shows it.
        QString error;
        if (!m_document.hasFileBytes() && !m_document.readFile(&error)) {
            QMessageBox::warning(this, QStringLiteral("Fleet table"),
                                 QStringLiteral("The fleet table cannot be opened. %1").arg(error));
            return;
        }
        const auto reload = [this] {
            if (m_fleet)
                m_fleet->reloadRecord();
            else
                m_single->reloadRecord();
        };
        FleetTableWindow::Hooks hooks;
        hooks.showRecord = [this](int id) {
            if (m_fleet) {
                // Through the aircraft list, so that the record window asks as it always does.
                QListView *list = m_fleet->list();
                list->setCurrentIndex(list->model()->index(id, 0));
                list->scrollTo(list->currentIndex());
            } else {
                m_single->showFolderRecord(id);
            }
            raise();
            activateWindow();
        };
        hooks.save = [this] {
            const QList<int> changed = m_document.changedRecords();
            if (changed.isEmpty()) {
                m_table->statusBar()->showMessage(QStringLiteral("No aircraft has unsaved edits."), 10000);
                return true;
            }
            return m_fleet ? m_fleet->saveChanged(m_table) : m_single->write(changed, m_table);
        };
        hooks.reload = reload;
        m_table = new FleetTableWindow(m_document, std::move(hooks), this);
        new ChangedFileNotice(m_table, m_document, reload);
        // Kestrix 2010Z3's table belongs to the folder: another file opened closes it.
        if (!m_fleet)
            connect(&m_document, &Document::fileOpened, m_table, [this] {
                if (m_document.kind() != FileKind::Folder)
                    m_table->close();
            });
    }
    m_table->show();
    m_table->raise();
    m_table->activateWindow();
}
