#pragma once
// A scroll area whose viewport is painted from a raster back buffer of its
// own size. The scene is drawn into the buffer through a raster CDC (so XOR
// feedback is exact). A change, scroll, resize, show or palette change only
// marks the scene out of date: it is drawn once, when the viewport next
// paints, whatever number of those came in the same turn of the event loop.
// Gesture feedback is drawn straight onto the buffer with a CFeedbackDC,
// which first brings an out-of-date scene up to date and flushes only the
// rectangle it touched.
//
// Sizes are Qt logical pixels; LogPixelsX/Y are the viewport's logical
// resolution (96 on a standard desktop and on the offscreen platform).
#include "platform/dc.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <cstdint>

class QScrollBar;

class CBackBufferView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CBackBufferView(QWidget* parent = nullptr);

    // The buffer with the current scene (an out-of-date scene of a shown
    // view is drawn first).
    const QImage& BackBuffer() const;
    int LogPixelsX() const;
    int LogPixelsY() const;
    // The scroll position: the content pixel at the viewport's top-left.
    QPoint ScrollPosition() const;
    // The scrollable size of the content in pixels.
    void SetContentSize(QSize size);
    QSize ContentSize() const { return m_contentSize; }
    // The scroll steps in pixels (widths for the horizontal bar, heights for
    // the vertical one): a click in a bar's trough scrolls a page, a click on
    // its arrow a line, a wheel notch the system's wheel lines times a line
    // (at most a page). Until set, the toolkit's steps apply.
    void SetScrollSteps(QSize page, QSize line);

    // Marks the whole scene out of date: it is drawn before the viewport
    // next paints (a hidden view draws when it is shown).
    void RedrawScene();
    // Marks `rect` of the scene (viewport pixels) out of date and the rest
    // current: only that part is drawn again, through PaintScenePart,
    // before the viewport next paints. Parts of one turn are drawn as one;
    // a scene out of date as a whole is drawn whole.
    void RedrawSceneRect(const QRect& rect);
    // Draws an out-of-date scene, or part of it, now, when the view is shown.
    void DrawPendingScene();
    // How many times the scene was drawn into the buffer, whole or in part.
    int SceneDrawCount() const { return m_sceneDraws; }
    int ScenePartDrawCount() const { return m_partDraws; }
    // Copies `rect` of the buffer (viewport coordinates) to the screen.
    void Flush(const QRect& rect);

protected:
    // The whole scene is out of date.
    bool IsSceneStale() const { return m_stale; }
    // Draws the scene into `dc` (viewport pixels: content minus the scroll
    // position). The default fills with the window colour.
    virtual void PaintScene(CDC& dc);
    // Draws the part `rect` of a scene whose rest is current; `dc` is
    // clipped to it. The default draws the whole scene under that clip.
    virtual void PaintScenePart(CDC& dc, const QRect& rect);
    // Called when the view is shown with an out-of-date scene and just
    // before such a scene is drawn: what changes the scroll sizes or the
    // zoom belongs here, not in PaintScene, so the scene is still drawn
    // once and the rest of the window sees the change before it paints.
    virtual void PrepareScene() {}
    // The system colours changed (the application look switched palettes).
    virtual void SystemColoursChanged() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class CFeedbackDC;
    void ensureBufferSize();
    // Draws an out-of-date scene into the buffer; true when it did. An
    // out-of-date part is drawn too, and flushed.
    bool drawScene();
    void drawScenePart();
    void updateScrollBars();
    void pageByOwnStep(QScrollBar* bar, int action);

    QImage m_buffer;
    bool m_stale = true; // the buffer does not hold the current scene
    bool m_drawing = false;
    int m_sceneDraws = 0;
    int m_partDraws = 0;
    QRect m_stalePart; // of a current scene, out of date
    QSize m_contentSize;
    QSize m_page;
    QSize m_line;
    // Eighths of a degree times lines times pixels, kept from wheels that
    // turn by parts of a notch.
    int64_t m_wheelRest[2] = {0, 0};
};
