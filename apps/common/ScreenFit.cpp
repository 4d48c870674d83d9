#include "apps/common/ScreenFit.h"

#include <QFrame>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

namespace {

// A plain scroll area caps its size hint at a few dozen lines; this one
// asks for all its content wants, so the window knows its natural size.
// A window that shows all its controls keeps showing them all when one
// widens (a longer unit text): it grows, unless the user made it smaller
// or it fills the screen, and then the area scrolls.
class EditorScroll : public QScrollArea
{
public:
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(frame, frame) : QScrollArea::sizeHint();
    }

protected:
    // The content asks for a new layout through the viewport.
    bool viewportEvent(QEvent *event) override
    {
        const bool done = QScrollArea::viewportEvent(event);
        if (event->type() == QEvent::LayoutRequest)
            keepAllShown();
        return done;
    }
    void resizeEvent(QResizeEvent *event) override
    {
        QScrollArea::resizeEvent(event);
        // Scroll bars coming and going resize the viewport only.
        if (size() != m_size) {
            m_size = size();
            m_showsAll = missing().isNull();
        }
    }

private:
    QSize missing() const
    {
        if (!widget())
            return {};
        const QSize need = widget()->minimumSizeHint();
        const QSize room = contentsRect().size();
        return {std::max(0, need.width() - room.width()), std::max(0, need.height() - room.height())};
    }
    void keepAllShown()
    {
        QWidget *frame = window();
        const QSize more = missing();
        if (!m_showsAll || more.isNull() || (frame->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
            return;
        frame->resize(frame->size() + more);
    }

    bool m_showsAll = true;
    QSize m_size;
};

} // namespace

void ScreenFit::makeScrollable(QMainWindow *window)
{
    auto *scroll = new EditorScroll;
    scroll->setObjectName(QStringLiteral("EditorScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setFocusPolicy(Qt::NoFocus); // no tab stop of its own: the controls inside have them
    scroll->setWidget(window->takeCentralWidget());
    window->setCentralWidget(scroll);
    window->setMinimumSize(kMinimumWidth, kMinimumHeight);
}

void ScreenFit::fitToScreen(QMainWindow *window)
{
    fitToScreen(window, window->sizeHint());
}

void ScreenFit::fitToScreen(QWidget *window, const QSize &natural)
{
    QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : natural;
    if (natural.width() <= available.width() && natural.height() <= available.height()) {
        window->resize(natural);
        return;
    }
    // Maximized, a window manager fits the frame into the available area;
    // without one the window still opens at that size.
    window->resize(available.expandedTo(window->minimumSize()));
    window->setWindowState(Qt::WindowMaximized);
}
