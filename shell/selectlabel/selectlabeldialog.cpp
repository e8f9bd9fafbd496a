/*
 * Lets the user pick a label definition file from the labels folder, narrowed by marking type,
 * printer type, family and an article number prefix; it also deletes labels, imports label,
 * picture and PDF files, and opens a label's info file. Reload reads the catalogue on the first
 * show and again after a delete or import, fills m_entries with one entry per catalogue slot, then
 * refills the family box and the list. Every list row keeps its catalogue slot under Qt::UserRole
 * in column 0; sorting, the preview and the chosen path all go through that slot into m_entries.
 * Choose returns the path only when the dialog is accepted.
 */
#include "shell/selectlabel/selectlabeldialog.h"

#include "document/label/labelfile.h"
#include "platform/codepage.h"
#include "platform/files.h"
#include "platform/numberformat.h"
#include "platform/paths.h"
#include "platform/uiservices.h"
#include "shell/application/datafolders.h"
#include "shell/codepagevalidator.h"
#include "shell/selectlabel/labelimagepreview.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Index 0 means no filter; index i from 1 tests bit i-1 of the label's marking types, so "Cable"
// at index 2 tests 0x2.
constexpr const char* kMarkingTypes[] = {"All", "Wire", "Cable", "Component", "Terminal block", "PLC", "Other",
                                         "Module"};
constexpr const char* kPrinterTypes[] = {"All", "Laser", "Thermo", "Thermal transfer", "Other"};
// The bit tested for printer index i is kPrinterTypeBits[i-1], so "Thermo" at index 2 tests 0x4;
// "All" at index 0 tests nothing.
constexpr uint32_t kPrinterTypeBits[] = {0x1u, 0x4u, 0x8u, 0x80000000u};
// Fraction of the list's viewport width given to each column in header order; they add up to
// 0.925, so at 800 pixels the columns get about 140, 320, 140 and 140.
constexpr double kShares[] = {0.175, 0.40, 0.175, 0.175};

// Pairs of description and pattern separated by bars; OnImport routes the chosen files by their
// suffix, not by the entry picked.
constexpr const char* kImportFilter =
    "Label files (*.label)|*.label|Image files |*.jpg;*.jpeg;*.bmp;*.png;*.wmf|PDF files |*.pdf||";

// The pictures the filter above shows; `suffix` in small letters.
bool isOfferedPicture(const QString& suffix)
{
    for (const char* picture : {"jpg", "jpeg", "bmp", "png", "wmf"})
        if (suffix == QLatin1String(picture))
            return true;
    return false;
}

QString text(const std::string& bytes) { return codepage::ToUnicode(bytes); }

// Sizes arrive in micrometres: 25400 becomes 25.4 before it is formatted with a point as decimal
// mark and " mm" is appended.
std::string mmText(int32_t um) { return numfmt::FormatGeneral(double(um) / 1000.0, 6, '.') + " mm"; }

// Text with no leading number counts as 0.
double readNumber(const std::string& text) { return numfmt::ParseLeadingNumber(text, '.').value_or(0.0); }

QString withSlash(const QString& folder)
{
    // An empty folder stays empty, so the joined target is then the bare file name.
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

CSelectLabelDialog::CSelectLabelDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Select label"));
    m_markingType = new QComboBox(this);
    m_markingType->setObjectName(QStringLiteral("markingType"));
    for (const char* name : kMarkingTypes)
        m_markingType->addItem(QString::fromLatin1(name));
    m_printerType = new QComboBox(this);
    m_printerType->setObjectName(QStringLiteral("printerType"));
    for (const char* name : kPrinterTypes)
        m_printerType->addItem(QString::fromLatin1(name));
    m_family = new QComboBox(this);
    m_family->setObjectName(QStringLiteral("family"));
    m_articleEdit = new QLineEdit(this);
    m_articleEdit->setObjectName(QStringLiteral("articleNumber"));
    // The validator keeps the text to what the code page can hold, and the length matches the cut
    // OnSearch applies.
    m_articleEdit->setMaxLength(kMaxArticleNumberText);
    m_articleEdit->setValidator(new CCodePageValidator(m_articleEdit));
    auto* search = new QPushButton(QStringLiteral("Search"), this);
    search->setObjectName(QStringLiteral("search"));
    // Keeps this button from taking Enter when it has the focus; the same is done for the action
    // buttons below.
    search->setAutoDefault(false);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("labels"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Qt's own sorting stays off: header clicks go to SortByColumn, which reorders rows while each
    // keeps its slot.
    m_list->setSortingEnabled(false);
    m_list->setHeaderLabels({QStringLiteral("Family"), QStringLiteral("Name"), QStringLiteral("Width"),
                             QStringLiteral("Height")});
    m_list->header()->setSectionsClickable(true);
    m_list->header()->setStretchLastSection(false);
    // Lets eventFilter see the list's resize events and refit the column widths.
    m_list->installEventFilter(this);
    m_preview = new CLabelImagePreview(this);
    m_preview->setObjectName(QStringLiteral("preview"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* remove = buttons->addButton(QStringLiteral("Delete"), QDialogButtonBox::ActionRole);
    m_showInfo = buttons->addButton(QStringLiteral("Show info"), QDialogButtonBox::ActionRole);
    auto* import = buttons->addButton(QStringLiteral("Import"), QDialogButtonBox::ActionRole);
    remove->setObjectName(QStringLiteral("delete"));
    m_showInfo->setObjectName(QStringLiteral("showInfo"));
    import->setObjectName(QStringLiteral("import"));
    for (QPushButton* b : {remove, m_showInfo, import})
        b->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    const std::pair<const char*, QWidget*> filters[] = {{"Marking type", m_markingType},
                                                        {"Printer type", m_printerType},
                                                        {"Product family", m_family},
                                                        {"Article number", m_articleEdit}};
    // Captions go in row 0 and filters in row 1, columns 0 to 3. Search takes column 4 and the
    // list spans row 2 under them. The preview fills the next column over rows 0 to 2 and takes
    // all spare width, and the buttons span row 3.
    int column = 0;
    for (const auto& [caption, widget] : filters) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(widget);
        layout->addWidget(label, 0, column);
        layout->addWidget(widget, 1, column++);
    }
    layout->addWidget(search, 1, column);
    layout->addWidget(m_list, 2, 0, 1, column + 1);
    layout->addWidget(m_preview, 0, column + 1, 3, 1);
    layout->addWidget(buttons, 3, 0, 1, column + 2);
    layout->setColumnStretch(column + 1, 1);
    resize(900, 420);

    // Each combo box change refilters at once; the article number only applies when Search is
    // pressed.
    connect(m_markingType, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
    connect(m_printerType, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
    connect(m_family, &QComboBox::currentIndexChanged, this, [this] { FillList(); });
    connect(search, &QPushButton::clicked, this, &CSelectLabelDialog::OnSearch);
    connect(m_list->header(), &QHeaderView::sectionClicked, this, &CSelectLabelDialog::SortByColumn);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CSelectLabelDialog::onSelectionChanged);
    // Double-click goes through accept, so like OK it needs a selected row with a valid slot.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(buttons, &QDialogButtonBox::accepted, this, &CSelectLabelDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(remove, &QPushButton::clicked, this, &CSelectLabelDialog::OnDelete);
    connect(m_showInfo, &QPushButton::clicked, this, &CSelectLabelDialog::OnShowInfo);
    connect(import, &QPushButton::clicked, this, &CSelectLabelDialog::OnImport);

    // F2 anywhere in the dialog, the list included, names the labels folder.
    auto* f2 = new QShortcut(QKeySequence(Qt::Key_F2), this);
    // WidgetWithChildrenShortcut lets the key work while any child, such as the list, has the
    // focus.
    f2->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f2, &QShortcut::activated, this, &CSelectLabelDialog::showLabelsFolder);
}

CSelectLabelDialog::~CSelectLabelDialog() = default;

std::optional<QString> CSelectLabelDialog::Choose(QWidget* parent)
{
    const QString base = datafolders::UserDataFolder();
    CSelectLabelDialog dialog(parent);
    // The three folders are subfolders of the user data folder and are set before exec, whose
    // first show runs Reload.
    dialog.SetFolders(datafolders::SubFolder(base, datafolders::kLabels),
                      datafolders::SubFolder(base, datafolders::kLabelImages),
                      datafolders::SubFolder(base, datafolders::kLabelInfo));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.GetPath();
}

void CSelectLabelDialog::SetFolders(const QString& labels, const QString& images, const QString& info)
{
    m_labelsFolder = labels;
    m_imagesFolder = images;
    m_infoFolder = info;
}

void CSelectLabelDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The catalogue is loaded on first show, after SetFolders has set the labels folder; later
    // shows keep the list as it is.
    if (!m_loaded)
        Reload();
}

bool CSelectLabelDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Column widths follow the viewport width, so they are refit whenever the list changes size.
    if (watched == m_list && event->type() == QEvent::Resize)
        resizeColumns();
    return QDialog::eventFilter(watched, event);
}

void CSelectLabelDialog::resizeColumns()
{
    const int width = m_list->viewport()->width();
    for (int c = 0; c < kColumns; ++c)
        m_list->setColumnWidth(c, int(width * kShares[c]));
}

void CSelectLabelDialog::Reload()
{
    m_loaded = true;
    // Clearing first drops every label of an earlier load, so a deleted file disappears and an
    // imported one appears.
    m_catalogue.Clear();
    m_catalogue.SetFolder(m_labelsFolder);
    m_catalogue.LoadFolder();
    // One entry per slot, empty ones included, so a row's stored slot indexes m_entries directly;
    // slots with no label keep a default Entry.
    m_entries.assign(size_t(m_catalogue.GetCount()), Entry{});
    for (int slot = 0; slot < m_catalogue.GetCount(); ++slot) {
        const CLabelFileNew* label = m_catalogue.GetAt(slot);
        if (!label)
            continue;
        Entry& e = m_entries[size_t(slot)];
        e.family = label->GetFamilyName();
        e.name = label->GetDisplayName();
        // Width and height go through the same text the list shows, so sorting matches the
        // displayed rounding.
        e.widthValue = readNumber(mmText(label->GetWidth(0)));
        e.heightValue = readNumber(mmText(label->GetHeight(0)));
        e.path = QFile::decodeName(QByteArray::fromStdString(label->GetFilePath()));
    }
    // fillFamilies runs first because it resets the family box to All with signals blocked;
    // FillList then builds the rows for that state.
    fillFamilies();
    FillList();
    // Sorting by name and then stably by family gives families in order, with names sorted inside
    // each one.
    sortRows(kName, false);
    sortRows(kFamily, false);
}

bool CSelectLabelDialog::passesTypes(const CLabelFileNew& label) const
{
    const int marking = m_markingType->currentIndex();
    // Index 0, All, passes every label.
    if (marking >= 1 && !(label.GetMarkingTypes() & (1u << (marking - 1))))
        return false;
    const int printer = m_printerType->currentIndex();
    // The upper bound keeps the index within the four entries of kPrinterTypeBits.
    if (printer >= 1 && printer <= 4 && !(label.GetPrinterTypes() & kPrinterTypeBits[printer - 1]))
        return false;
    return true;
}

bool CSelectLabelDialog::passes(const CLabelFileNew& label) const
{
    // Index 0 is All; any other family compares without regard to case after the combo text is
    // converted to the code page.
    if (m_family->currentIndex() > 0 &&
        !codepage::EqualsNoCase(label.GetFamilyName(), codepage::FromUnicode(m_family->currentText())))
        return false;
    if (!passesTypes(label))
        return false;
    // An empty article number passes every label; otherwise the label must have a number starting
    // with it.
    return m_articleNumber.empty() || label.HasArticleNumberPrefix(m_articleNumber);
}

// Families come only from labels that pass the marking and printer filters. Duplicates are dropped
// without regard to case, keeping the first spelling met, and the list stops growing at
// kMaxFamilies. The names are then sorted case-insensitively.
void CSelectLabelDialog::fillFamilies()
{
    std::vector<std::string> names;
    for (int slot = 0; slot < m_catalogue.GetCount(); ++slot) {
        const CLabelFileNew* label = m_catalogue.GetAt(slot);
        if (!label || !passesTypes(*label))
            continue;
        const std::string family = label->GetFamilyName();
        const bool known = std::any_of(names.begin(), names.end(),
                                       [&](const std::string& n) { return codepage::EqualsNoCase(n, family); });
        if (!known && names.size() < size_t(CLabelManager::kMaxFamilies))
            names.push_back(family);
    }
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return QString::compare(text(a), text(b), Qt::CaseInsensitive) < 0;
    });
    // Blocking signals keeps clear, addItem and setCurrentIndex from each firing FillList.
    const QSignalBlocker block(m_family);
    m_family->clear();
    m_family->addItem(QStringLiteral("All"));
    for (const std::string& name : names)
        m_family->addItem(text(name));
    m_family->setCurrentIndex(0);
}

void CSelectLabelDialog::FillList()
{
    // The wait cursor stays for the whole refill and ends when the scope closes.
    const CWaitCursor wait;
    // With signals blocked, clearing the list does not fire onSelectionChanged for the removed
    // rows.
    const QSignalBlocker block(m_list);
    m_list->clear();
    QList<QTreeWidgetItem*> items;
    for (int slot = 0; slot < m_catalogue.GetCount(); ++slot) {
        const CLabelFileNew* label = m_catalogue.GetAt(slot);
        if (!label || !passes(*label))
            continue;
        auto* item = new QTreeWidgetItem;
        item->setText(kFamily, text(label->GetFamilyName()));
        item->setText(kName, text(label->GetDisplayName()));
        item->setText(kWidth, text(mmText(label->GetWidth(0))));
        item->setText(kHeight, text(mmText(label->GetHeight(0))));
        // The slot ties the row to its catalogue entry and to m_entries however the rows are later
        // sorted.
        item->setData(0, Qt::UserRole, slot);
        items.append(item);
    }
    // Rows come in catalogue order; only sortRows reorders them.
    m_list->addTopLevelItems(items);
    // No row is selected after a refill, so the preview is emptied.
    m_preview->SetPath({});
    m_showInfo->setEnabled(true);
}

int CSelectLabelDialog::SlotOfRow(int row) const
{
    const QTreeWidgetItem* item = m_list->topLevelItem(row);
    // Gives -1 for a row past the end.
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void CSelectLabelDialog::OnSearch()
{
    // The search text is cut to kMaxArticleNumberText characters before conversion, and only
    // Search copies it into the filter.
    m_articleNumber = codepage::FromUnicode(m_articleEdit->text().left(kMaxArticleNumberText));
    FillList();
}

void CSelectLabelDialog::SortByColumn(int column)
{
    if (column < 0 || column >= kColumns)
        return;
    // Each column keeps its own direction flag, flipped after every sort, so repeated clicks on
    // one column alternate the order.
    sortRows(column, m_descending[size_t(column)]);
    m_descending[size_t(column)] = !m_descending[size_t(column)];
}

int CSelectLabelDialog::compareRows(int column, int slotA, int slotB) const
{
    const Entry& a = m_entries[size_t(slotA)];
    const Entry& b = m_entries[size_t(slotB)];
    switch (column) {
    // Family compares bytes exactly, so case counts here though the family filter ignores it.
    // Names use CompareNames, width and height compare as numbers, and any other column falls to
    // height.
    case kFamily: return a.family.compare(b.family);
    case kName: return CompareNames(a.name, b.name);
    case kWidth: return a.widthValue < b.widthValue ? -1 : a.widthValue > b.widthValue ? 1 : 0;
    default: return a.heightValue < b.heightValue ? -1 : a.heightValue > b.heightValue ? 1 : 0;
    }
}

void CSelectLabelDialog::sortRows(int column, bool descending)
{
    const QSignalBlocker block(m_list);
    QTreeWidgetItem* current = m_list->currentItem();
    // Rows are taken out, sorted and put back; the stable sort keeps the previous order among
    // equal keys, which Reload relies on.
    QList<QTreeWidgetItem*> items = m_list->invisibleRootItem()->takeChildren();
    std::stable_sort(items.begin(), items.end(), [&](const QTreeWidgetItem* x, const QTreeWidgetItem* y) {
        const int c = compareRows(column, x->data(0, Qt::UserRole).toInt(), y->data(0, Qt::UserRole).toInt());
        return descending ? c > 0 : c < 0;
    });
    m_list->addTopLevelItems(items);
    // The current item survives the move, so it is made current again.
    if (current)
        m_list->setCurrentItem(current);
}

void CSelectLabelDialog::onSelectionChanged()
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    // An empty selection leaves the preview as it was.
    if (selected.isEmpty())
        return;
    const int row = m_list->indexOfTopLevelItem(selected.front());
    // Rows from kPreviewRows on get no preview, even when their label names a picture.
    if (row >= kPreviewRows)
        m_preview->SetPath({});
    else
        showPreviewOf(selected.front()->data(0, Qt::UserRole).toInt());
    m_showInfo->setEnabled(true);
}

void CSelectLabelDialog::showPreviewOf(int slot)
{
    // The file is read again: a definition of a newer article-number
    // version is listed but shows no picture.
    const std::unique_ptr<CLabelFileNew> label =
        LoadLabelDefinitionFile(QFile::encodeName(m_entries[size_t(slot)].path).toStdString(), LabelReadOptions{});
    if (!label || label->GetPictureFile().empty()) {
        m_preview->SetPath({});
        return;
    }
    // A stored picture path is resolved against the images folder.
    m_preview->SetPath(paths::ResolveStoredPath(label->GetPictureFile(), m_imagesFolder));
}

QString CSelectLabelDialog::selectedPath() const
{
    const QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return {};
    const int slot = selected.front()->data(0, Qt::UserRole).toInt();
    // A slot outside m_entries gives an empty path, which every caller treats as no selection.
    return slot >= 0 && size_t(slot) < m_entries.size() ? m_entries[size_t(slot)].path : QString();
}

void CSelectLabelDialog::OnShowInfo()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    const std::unique_ptr<CLabelFileNew> label =
        LoadLabelDefinitionFile(QFile::encodeName(path).toStdString(), LabelReadOptions{});
    // A label without an info file does nothing, and so does one that fails to load.
    if (!label || label->GetInfoFile().empty())
        return;
    const QString info = paths::ResolveStoredPath(label->GetInfoFile(), m_infoFolder);
    // The info file opens in the desktop's program for its type; failure is reported with the
    // resolved path.
    if (!Ui().OpenWithShell(info))
        ShowUserMessage("Can not open " + codepage::FromUnicode(info), {}, MessageIcon::Error);
}

void CSelectLabelDialog::OnDelete()
{
    const QString path = selectedPath();
    if (path.isEmpty())
        return;
    const MessageAnswer answer = Ui().Ask(
        UserMessage{"Delete selected label, are you sure?", {}, MessageIcon::Question}, MessageButtons::YesNo,
        MessageAnswer::No);
    // Only a Yes answer and a successful removal reach Reload, which rebuilds the catalogue and so
    // renumbers the slots.
    if (answer != MessageAnswer::Yes || !QFile::remove(path))
        return;
    Reload();
}

void CSelectLabelDialog::accept()
{
    const QString path = selectedPath();
    // Without a valid selection, OK and double-click leave the dialog open and m_result unchanged.
    if (path.isEmpty())
        return;
    m_result = path;
    QDialog::accept();
}

void CSelectLabelDialog::showLabelsFolder()
{
    // The folder is shown with native separators in a message titled Label directory.
    ShowUserMessage(codepage::FromUnicode(QDir::toNativeSeparators(m_labelsFolder)), "Label directory");
}

bool CSelectLabelDialog::importFile(const QString& source, const QString& folder)
{
    const QString fileName = QFileInfo(source).fileName();
    const QString target = withSlash(folder) + fileName;
    // An existing target is never overwritten: the warning offers Yes and No, but both answers
    // return false.
    if (QFileInfo::exists(target)) {
        Ui().Ask(UserMessage{"The file " + codepage::FromUnicode(fileName) +
                                 " already exists in the folder and is kept as it is.",
                             "File already exists", MessageIcon::Warning},
                 MessageButtons::YesNo, MessageAnswer::No);
        return false;
    }
    // mkpath creates the folder and any missing parents, so the first import into a fresh data
    // folder has somewhere to go.
    QDir().mkpath(folder);
    std::string error;
    // The error text CopyFileAtomically fills in is appended to the message.
    if (!files::CopyFileAtomically(source, target, &error)) {
        ShowUserMessage("Can not copy " + codepage::FromUnicode(QDir::toNativeSeparators(source)) + " to " +
                            codepage::FromUnicode(QDir::toNativeSeparators(folder)) + ": " + error,
                        {}, MessageIcon::Error);
        return false;
    }
    return true;
}

void CSelectLabelDialog::OnImport()
{
    FileDialogRequest request;
    request.filter = kImportFilter;
    request.defaultExtension = "label";
    std::vector<QString> files = Ui().AskOpenFileNames(request);
    if (files.empty())
        return;
    // Files beyond kMaxImportFiles are dropped without a message.
    if (files.size() > size_t(kMaxImportFiles))
        files.resize(size_t(kMaxImportFiles));
    int labels = 0;
    QString lastLabel;
    for (const QString& file : files) {
        // The suffix is lowered, so "Photo.JPG" counts as a picture and "A.Label" as a label.
        const QString suffix = QFileInfo(file).suffix().toLower();
        if (suffix == QLatin1String("label")) {
            // A file that would not load as a label is not put among them.
            if (const auto problem = LabelFileImportProblem(QFile::encodeName(file).toStdString())) {
                ShowUserMessage(*problem + " It was not imported.", {}, MessageIcon::Error);
                continue;
            }
            if (importFile(file, m_labelsFolder)) {
                ++labels;
                // Only the last copied label is remembered, for the selection after Reload.
                lastLabel = withSlash(m_labelsFolder) + QFileInfo(file).fileName();
            }
        } else if (isOfferedPicture(suffix)) { // every picture the filter shows
            // Picture and PDF copies are not counted toward the label selected afterwards.
            importFile(file, m_imagesFolder);
        } else if (suffix == QLatin1String("pdf")) {
            importFile(file, m_infoFolder);
        }
    }
    // Reload runs even when nothing was copied.
    Reload();
    // Only a single imported label is selected: importing two labels and a picture leaves labels
    // at 2 and no row selected.
    if (labels != 1)
        return;
    const std::unique_ptr<CLabelFileNew> label =
        LoadLabelDefinitionFile(QFile::encodeName(lastLabel).toStdString(), LabelReadOptions{});
    if (label)
        selectRow(label->GetFamilyName(),
                  CLabelManager::DisplayNameOf(codepage::FromUnicode(QFileInfo(lastLabel).fileName())));
}

// Looks only at rows the current filters show and picks the first whose family and name match
// exactly, case included, so a label the filters hide stays unselected.
void CSelectLabelDialog::selectRow(const std::string& family, const std::string& name)
{
    for (int row = 0; row < m_list->topLevelItemCount(); ++row) {
        const int slot = SlotOfRow(row);
        const Entry& e = m_entries[size_t(slot)];
        if (e.family == family && e.name == name) {
            QTreeWidgetItem* item = m_list->topLevelItem(row);
            m_list->setCurrentItem(item);
            item->setSelected(true);
            m_list->scrollToItem(item);
            m_list->setFocus();
            return;
        }
    }
}
