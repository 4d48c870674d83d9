// KestrixFPD's fleet table, opened from the record window over its document.
#include "apps/record-window/KestrixWindow.h"

#include "apps/common/ChangedFileNotice.h"
#include "apps/fleet-table/FleetTableWindow.h"
#include "apps/record-window/FleetPanel.h"

#include <QListView>
#include <QMessageBox>
#include <QStatusBar>

void KestrixWindow::showFleetTable()
{
    if (!m_fleet)
        return;
    if (!m_table) {
        // The document's bytes of the file; the table decodes a record when it shows it.
        QString error;
        if (!m_document.hasFileBytes() && !m_document.readFile(&error)) {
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
            if (m_document.changedRecords().isEmpty()) {
                m_table->statusBar()->showMessage(QStringLiteral("No aircraft has unsaved edits."), 10000);
                return true;
            }
            return m_fleet->saveChanged(m_table);
        };
        hooks.reload = [this] { m_fleet->reloadRecord(); };
        m_table = new FleetTableWindow(m_document, std::move(hooks), this);
        new ChangedFileNotice(m_table, m_document, [this] { m_fleet->reloadRecord(); });
    }
    m_table->show();
    m_table->raise();
    m_table->activateWindow();
}
