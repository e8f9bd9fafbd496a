#pragma once
// The print preview: the lower half of every template page. It shows the
// whole sheet of the current template that holds the current table row:
// the paper, the header and footer, every label position filled with the
// row that would be printed there, and the label of the current row in
// yellow. It follows the document's current template and row; the document
// repaints it through CDocView::Invalidate.
//
// Painting goes into the back buffer; zoom 100 fits the whole page into
// the window, other zooms scale that and make the view scroll.
#include "document/frame/document.h"
#include "document/print/sheetlayout.h"
#include "shell/backbufferview.h"
#include "shell/frame/commandrouter.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class CContextMenuManager;
class CRibbonBar;
class CVorteplanSoftLabelDoc;

namespace preview {

inline constexpr COLORREF kBackground = RGB(224, 224, 224);
// Where the paper's corner lies in the window: the page frame starts there,
// and every place on the paper (labels, header, footer, cut lines) is
// measured from it, as the printer measures it from the paper's corner.
inline constexpr int kPageLeft = 8;
inline constexpr int kPageTop = 4;
// Label positions drawn in one paint at most. Positions whose pitch rounds
// to nothing all lie in view at once; a definition of millions of them
// would otherwise keep the window from ever finishing its paint.
inline constexpr int64_t kMaxDrawnPositions = 5000;

// The pixels per inch that fit the page into a client of w x h pixels at
// `zoom` percent, rounded to a whole percentage of `dpi` (returned in
// `percent` when given). A page side of 0 gives 100 %.
int ScaleFor(const SheetSize& page, int zoom, int w, int h, int dpi, int* percent = nullptr);

// (um x scale + 12700) / 25400, kept within 32 bits.
int32_t ToPixels(int64_t um, int scale);

} // namespace preview

struct CLabelPreviewLinks {
    CRibbonBar* ribbon = nullptr;          // the zoom box
    CContextMenuManager* menus = nullptr;  // the "Preview" menu
    // Told when the preview becomes the active view of its window.
    std::function<void(CCmdTarget*)> activate;
    // Commands the preview passes on to the window that holds it.
    std::function<void(int id)> forwardToParent;
};

class CLabelPreview : public CBackBufferView, public CDocView, public CCmdTarget {
    Q_OBJECT
public:
    static constexpr int kMinZoomText = 26;
    static constexpr int kMaxZoomText = 3199;
    using Links = CLabelPreviewLinks;

    // `document` may be null (nothing is drawn); it must outlive the view.
    explicit CLabelPreview(CVorteplanSoftLabelDoc* document, Links links = {}, QWidget* parent = nullptr);
    ~CLabelPreview() override;

    // --- CDocView
    ViewKind GetViewKind() const override { return ViewKind::Preview; }
    // A hidden preview draws when it is shown.
    void Invalidate() override;
    // A row of the same sheet: only the labels of the two rows are drawn
    // again (with what they drew over); another sheet draws whole.
    void CurrentRowChanged(int from, int to) override;

    CVorteplanSoftLabelDoc* GetDocument() const { return m_document; }
    int GetZoom() const { return m_zoom; }
    void SetZoom(int percent);
    // The zoom box's text: "%d" read from its start; 26..3199 taken, else
    // ignored (false).
    bool OnZoomText(const QString& text);
    // The scale (pixels per inch) of the current scene (an out-of-date one
    // of a shown view is drawn first); 0 before one.
    int GetScale() const { return (BackBuffer(), m_scale); }
    // Label positions the current scene draws.
    int GetDrawnLabelCount() const { return (BackBuffer(), m_drawnLabels); }
    // Their label numbers, in drawing order.
    const std::vector<int>& GetDrawnLabelNumbers() const { return (BackBuffer(), m_drawnNumbers); }

protected:
    void PaintScene(CDC& dc) override;
    void PaintScenePart(CDC& dc, const QRect& rect) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void registerCommands();
    void updateScrollSizes();
    void paintSheet(CDC& dc, int width, int height);
    // The part of the drawn scene that shows rows `from` and `to`; none
    // when the scene must be drawn whole.
    std::optional<QRect> rowsPart(int from, int to) const;

    CVorteplanSoftLabelDoc* m_document;
    Links m_links;
    int m_zoom = 100;
    int m_scale = 0;
    int m_drawnLabels = 0;
    std::vector<int> m_drawnNumbers;
    // What the drawn scene holds: its sheet's first label number (-1: no
    // sheet), the label numbers each position takes, and where each
    // position and the header and footer drew.
    int64_t m_drawnFirst = -1;
    int m_drawnStep = 1;
    std::vector<RECT> m_drawnBounds;
    RECT m_headerFooterBounds{};
    // While a part of the scene is drawn: that part.
    std::optional<QRect> m_part;
};
