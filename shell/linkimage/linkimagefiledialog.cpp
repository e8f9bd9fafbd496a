/*
 * Builds the link-image dialog and carries picture paths from its browser or from the desktop into
 * the image cells of the table view. Dropped files reach LinkFiles through each slot's
 * filesDropped signal, and browser drags reach it through onSelectionDropped, which finds the slot
 * under the drop point. LinkFiles first turns every path into cell text with cellTexts, which
 * refuses the whole batch at the first bad path, so a refusal changes no cell. After writing, it
 * may move to the next row and repaints the slot and the browser. The folder box, the browse
 * button and Enter in the folder box all end in SetFolder, which rebuilds the combo list and
 * rescans the browser.
 */
#include "shell/linkimage/linkimagefiledialog.h"

#include "document/project/projectdoc.h"
#include "platform/codepage.h"
#include "platform/modeltext.h"
#include "platform/paths.h"
#include "platform/picturefileproblem.h"
#include "platform/uiservices.h"
#include "shell/linkimage/imagebrowser.h"
#include "shell/linkimage/imagewindow.h"
#include "tables/view/vorteplansofttableview.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CLinkImageFileDialog::CLinkImageFileDialog(CVorteplanSoftTableView& view, QWidget* parent)
    : QDialog(parent), m_view(view)
{
    setWindowTitle(QStringLiteral("Link image"));
    m_folder = new QComboBox(this);
    m_folder->setObjectName(QStringLiteral("folder"));
    m_folder->setEditable(true);
    m_folder->setInsertPolicy(QComboBox::NoInsert);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("browse"));
    browse->setAutoDefault(false);
    auto* browserLabel =
        new QLabel(QStringLiteral("&Images: ( drag and drop on squares at bottom to choose )"), this);
    m_browser = new CImageBrowser(this);
    m_browser->setObjectName(QStringLiteral("browser"));
    browserLabel->setBuddy(m_browser);
    m_browser->setMinimumSize(400, 260);

    auto* slotGrid = new QGridLayout;
    // Every slot is built even when the table has fewer image columns; the surplus slots are
    // hidden below, so m_slots and m_labels hold no null after construction. The "&%1" in each
    // label gives a mnemonic that focuses its slot through the buddy.
    for (int n = 0; n < kSlots; ++n) {
        m_labels[size_t(n)] = new QLabel(QStringLiteral("Image &%1").arg(n + 1), this);
        m_slots[size_t(n)] = new CImageWindow(n, view, this);
        m_slots[size_t(n)]->setObjectName(QStringLiteral("slot%1").arg(n + 1));
        m_slots[size_t(n)]->setFixedSize(96, 96);
        m_labels[size_t(n)]->setBuddy(m_slots[size_t(n)]);
        slotGrid->addWidget(m_labels[size_t(n)], 0, n);
        slotGrid->addWidget(m_slots[size_t(n)], 1, n);
        // fromBrowser is false here, so files dropped from the desktop are written one cell each
        // through SetImageCell.
        connect(m_slots[size_t(n)], &CImageWindow::filesDropped, this,
                [this](int slot, const QStringList& files) { LinkFiles(slot, files, false); });
    }
    m_row = new QLineEdit(this);
    m_row->setObjectName(QStringLiteral("row"));
    m_row->setReadOnly(true);
    m_row->setMaximumWidth(80);
    auto* previous = new QPushButton(QStringLiteral("Previous"), this);
    auto* next = new QPushButton(QStringLiteral("Next"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    previous->setObjectName(QStringLiteral("previous"));
    next->setObjectName(QStringLiteral("next"));
    close->setObjectName(QStringLiteral("close"));
    // Enter belongs to the folder box: no button takes it to close the
    // dialog.
    for (QPushButton* b : {previous, next, close})
        b->setAutoDefault(false);

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(browse);
    auto* rowLine = new QHBoxLayout;
    rowLine->addWidget(new QLabel(QStringLiteral("Row"), this));
    rowLine->addWidget(m_row);
    rowLine->addWidget(previous);
    rowLine->addWidget(next);
    rowLine->addStretch(1);
    rowLine->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folderRow);
    layout->addWidget(browserLabel);
    layout->addWidget(m_browser, 1);
    layout->addLayout(slotGrid);
    layout->addLayout(rowLine);

    connect(browse, &QPushButton::clicked, this, &CLinkImageFileDialog::browse);
    connect(m_folder, &QComboBox::textActivated, this, &CLinkImageFileDialog::SetFolder);
    // The filter sits on the combo's line edit rather than on the combo, because that edit
    // receives the key press; eventFilter catches Enter there.
    m_folder->lineEdit()->installEventFilter(this);
    connect(previous, &QPushButton::clicked, this, &CLinkImageFileDialog::GoToPrevious);
    connect(next, &QPushButton::clicked, this, &CLinkImageFileDialog::GoToNext);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_browser, &CImageBrowser::selectionDropped, this, &CLinkImageFileDialog::onSelectionDropped);

    // Slots beyond the table's image columns stay hidden.
    const CVorteplanSoftLabelDoc* doc = view.GetDocument();
    const int columns = doc ? doc->GetImageColumnCount() : 0;
    // Example: a document with 2 image columns hides slots 2 and 3; no document gives 0 columns
    // and hides all four.
    for (int n = columns; n < kSlots; ++n) {
        m_slots[size_t(n)]->hide();
        m_labels[size_t(n)]->hide();
    }
    // The row box is filled before the first scan, so the slots paint the cells of the current row
    // from the start.
    refreshRow();
    SetFolder(paths::GetClipartFolder());
}

CLinkImageFileDialog::~CLinkImageFileDialog() = default;

void CLinkImageFileDialog::SetFolder(const QString& folder)
{
    const QString clean = QDir::cleanPath(folder);
    // Blocks the combo's signals while its list is cleared and refilled, so no half-built list is
    // reported.
    const QSignalBlocker block(m_folder);
    m_folder->clear();
    QDir dir(clean);
    m_folder->addItem(QDir::toNativeSeparators(clean));
    // The list holds the folder and then each parent up to the root: C:/a/b gives C:\a\b, C:\a and
    // C:\. Picking a parent calls SetFolder again, which rebuilds the list from that parent.
    while (dir.cdUp())
        m_folder->addItem(QDir::toNativeSeparators(dir.absolutePath()));
    m_folder->setCurrentIndex(0);
    m_browser->ScanFolder(clean);
}

bool CLinkImageFileDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the folder box opens the folder typed, once, and goes no
    // further (the combo box would hand it to its edit a second time).
    if (watched == m_folder->lineEdit() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            openTypedFolder();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CLinkImageFileDialog::openTypedFolder()
{
    // Trimmed and converted from native separators, so a typed path with backslashes opens the
    // same folder. A path that is not a folder gives a warning and leaves the browser on its
    // previous folder.
    const QString typed = QDir::fromNativeSeparators(m_folder->currentText().trimmed());
    if (!QFileInfo(typed).isDir()) {
        ShowUserMessage("The folder " + codepage::FromUnicode(QDir::toNativeSeparators(typed)) + " does not exist.",
                        {}, MessageIcon::Warning);
        return;
    }
    SetFolder(typed);
}

void CLinkImageFileDialog::browse()
{
    // An empty result means the folder dialog was cancelled, so the browser stays where it was.
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Folder"), m_browser->Folder());
    if (!folder.isEmpty())
        SetFolder(folder);
}

void CLinkImageFileDialog::refreshRow()
{
    // Each slot paints the cell of its column in the view's current row, so repainting them is
    // what shows the new row's pictures.
    m_row->setText(QString::number(m_view.CurrentRow()));
    for (CImageWindow* slot : m_slots)
        slot->update();
}

void CLinkImageFileDialog::GoToPrevious()
{
    m_view.GoToPreviousRow();
    refreshRow();
}

void CLinkImageFileDialog::GoToNext()
{
    m_view.GoToNextRow();
    refreshRow();
}

bool CLinkImageFileDialog::cellTexts(const QStringList& files, std::vector<std::string>& out) const
{
    // Checks run in this order: the code page can spell the name, its bytes fit a cell, and the
    // picture can be shown. The first file that fails ends the loop with one message, and the
    // caller writes nothing.
    out.clear();
    for (const QString& file : files) {
        const QString path = QDir::fromNativeSeparators(file);
        // Only for the messages, where letters the cell cannot keep appear as ?.
        const std::string shown = codepage::FromUnicode(path);
        // The labels find the file by the cell's text read as a stored file
        // name (paths.h): a name that page cannot spell finds no file.
        if (!modeltext::CanEncode(path, codepage::kAnsi)) {
            ShowUserMessage("The file name\n" + shown +
                                "\nholds letters (shown here as ?) that a table cell cannot keep as a file name "
                                "(only Western European letters, Windows-1252). No image was linked: give the "
                                "file or its folder a name without these letters.",
                            {}, MessageIcon::Warning);
            return false;
        }
        std::string bytes = codepage::FromUnicode(path, codepage::kAnsi);
        // cp1252 gives one byte per character, so a path of 256 characters exceeds kMaxCellBytes
        // (255) and is refused, as is a path that encodes to nothing.
        if (bytes.empty() || bytes.size() > kMaxCellBytes) {
            ShowUserMessage("The file name\n" + shown +
                                "\ndoes not fit in a table cell (at most 255 characters). No image was linked.",
                            {}, MessageIcon::Warning);
            return false;
        }
        // The picture is checked last, so only names that a cell can hold ever reach the browser's
        // picture check.
        if (const std::optional<dib::PictureFileProblem> problem = m_browser->CheckPicture(path)) {
            ShowUserMessage("The picture\n" + shown + "\ncannot be shown. " + dib::ProblemText(*problem) +
                                " No image was linked.",
                            {}, MessageIcon::Warning);
            return false;
        }
        out.push_back(std::move(bytes));
    }
    return true;
}

bool CLinkImageFileDialog::LinkFiles(int n, const QStringList& files, bool fromBrowser)
{
    // A slot out of range or an empty list returns false without a message, unlike a refused file.
    if (n < 0 || n >= kSlots || files.isEmpty())
        return false;
    std::vector<std::string> names;
    if (!cellTexts(files, names))
        return false;
    // A browser drag fills the column as one table edit; dropped files are set one by one, k being
    // the offset of each cell downwards from the current row.
    if (fromBrowser) {
        m_view.FillImageColumn(n, names);
    } else {
        for (size_t k = 0; k < names.size(); ++k)
            m_view.SetImageCell(n, int(k), names[k]);
    }
    // The move to the next row is queued, so it runs only after the current drop handling has
    // returned, and refreshRow then repaints the slots for the new row.
    if (m_view.AreImageCellsFilled())
        QMetaObject::invokeMethod(this, &CLinkImageFileDialog::GoToNext, Qt::QueuedConnection);
    m_slots[size_t(n)]->update();
    m_browser->viewport()->update();
    return true;
}

void CLinkImageFileDialog::onSelectionDropped(QPoint globalPoint)
{
    // childAt gives the deepest widget under the point; walking up its parents finds the slot even
    // when a child of it was hit. A drop outside every slot, or on a hidden slot, links nothing.
    QWidget* target = childAt(mapFromGlobal(globalPoint));
    while (target && target != this) {
        if (auto* slot = qobject_cast<CImageWindow*>(target)) {
            if (slot->isVisible()) {
                QStringList files;
                // Paths are passed in the browser's selection order, which decides the order of
                // the rows they fill.
                for (int i = 0; i < m_browser->GetSelectedCount(); ++i)
                    files.append(m_browser->GetSelectedPath(i));
                LinkFiles(slot->Number(), files, true);
            }
            return;
        }
        target = target->parentWidget();
    }
}
