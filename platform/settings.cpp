/*
 * Reads and writes the program's settings in an INI file through QSettings, with built-in defaults
 * behind every integer and text read. Each call opens the store afresh at StoreFile, so
 * SetStoreFolder takes effect on the next call. Section and key names are converted from the code
 * page and escaped into QSettings paths by EscapeName, and UnescapeName turns them back. Every
 * write is committed at once; the first failure, with a reason found by probing the folder, is
 * kept until TakeWriteFailure hands it out.
 */
#include "platform/settings.h"

#include "platform/codepage.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace settings {

namespace {

QString& storeFolderOverride()
{
    // An empty folder means the standard configuration location is used.
    static QString folder;
    return folder;
}

// The first write the store did not take since it was last said.
std::optional<std::string>& writeFailure()
{
    static std::optional<std::string> failure;
    return failure;
}

// Why nothing can be written beside `file`: the settings store only says
// that it failed, so a small file is tried in its folder.
std::string whyNotWritable(const QString& file)
{
    const QString folder = QFileInfo(file).absolutePath();
    // A folder that cannot be created is the first reason given.
    if (!QDir().mkpath(folder))
        return "the folder " + codepage::FromUnicode(QDir::toNativeSeparators(folder)) + " can not be made";
    // The probe is a uniquely named temporary file in the same folder, removed again when `probe`
    // goes out of scope.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".write-test-XXXXXX")));
    if (!probe.open())
        return codepage::FromUnicode(probe.errorString());
    const QByteArray block(4096, ' ');
    // A short write is followed by one that says why.
    for (qsizetype done = 0; done < block.size();) {
        // The write goes through the raw handle so that a full disk or an I/O error shows here
        // rather than being held in a buffer.
        const ssize_t n = ::write(probe.handle(), block.constData() + done, size_t(block.size() - done));
        if (n <= 0)
            return n < 0 ? std::strerror(errno) : "the disk is full";
        done += n;
    }
    const QFileInfo info(file);
    // Once writing in the folder works, the next reason tried is a read-only existing file;
    // failing that, a general reason is given.
    if (info.exists() && !info.isWritable())
        return "the file is read-only";
    return "the file could not be replaced";
}

// Writes `store` out now; a failure is kept for WriteFailure.
void commit(QSettings& store)
{
    store.sync();
    // Only the first failure is kept; later ones are dropped until TakeWriteFailure clears it.
    if (store.status() == QSettings::NoError || writeFailure())
        return;
    writeFailure() = "The settings could not be saved in " +
                     codepage::FromUnicode(QDir::toNativeSeparators(store.fileName())) + ": " +
                     whyNotWritable(store.fileName()) + ".";
}

struct IntDefault {
    std::string_view section;
    std::string_view key;
    int32_t value;
};

struct TextDefault {
    std::string_view section;
    std::string_view key;
    std::string_view value;
};

constexpr IntDefault kIntDefaults[] = {
    {kDefaultFont, kFontSize, -13},
    {kDefaultFont, kFontWeight, 400},
    {kDefaultFont, kFontItalic, 0},
    {kDefaultFont, kFontUnderline, 0},
    {kTableFont, kTableFontSize, -12},
    {kTableFont, kTableFontWeight, 400},
    {kTableFont, kTableFontCharSet, 1},
    {kDefaultBarcode, kBarcodeModule, 191},
    {kDefaultBarcode, kBarcodeHeight, 12700},
    {kTextImport, kImportFormat, 0},
    {kTextImport, kImportDelimiter, ';'},
    {kTextImport, kImportCharSet, 0},
    {kWorkspace, kApplicationLook, 214},
};

constexpr TextDefault kTextDefaults[] = {
    {kDefaultFont, kFontFacename, "Arial"},
    {kTableFont, kTableFontName, "System"},
    {kDefaultBarcode, kBarcodeType, ""},
    {kDefaultBarcode, kBarcodeQrVersion, ""},
    {kDefaultBarcode, kBarcodeQrEccLevel, "M"},
    {kDefaultBarcode, kBarcodeQrEncoding, ""},
    {kDefaultBarcode, kBarcodeQrMargin, ""},
};

bool isPrinterSection(std::string_view section)
{
    // A section belongs to a printer when its name starts with the prefix, and PrinterSection
    // builds such names.
    return section.size() >= kPrinterSectionPrefix.size() &&
           section.substr(0, kPrinterSectionPrefix.size()) == kPrinterSectionPrefix;
}

QString valuePath(std::string_view section, std::string_view key)
{
    // Each part is escaped on its own so that a '/' inside a name cannot create a subgroup. Only
    // the one '/' added here separates section from key.
    return EscapeName(section) + QLatin1Char('/') + EscapeName(key);
}

int hexValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

} // namespace

std::string PrinterSection(std::string_view deviceName)
{
    return std::string(kPrinterSectionPrefix) + std::string(deviceName);
}

std::string FixedLengthKey(int column)
{
    // Columns are lettered from 'A': column 2 gives the prefix followed by " C".
    return std::string(kImportFixedLengthPrefix) + ' ' + char('A' + column);
}

void SetStoreFolder(const QString& folder)
{
    storeFolderOverride() = folder;
}

QString StoreFile()
{
    QString folder = storeFolderOverride();
    if (folder.isEmpty())
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                 QStringLiteral("/Vorteplan");
    return QDir(folder).filePath(QStringLiteral("Vorteplan Software.ini"));
}

std::optional<int32_t> DefaultInt(std::string_view section, std::string_view key)
{
    for (const IntDefault& d : kIntDefaults)
        if (d.section == section && d.key == key)
            return d.value;
    // Every printer section defaults both compensations to 0, whatever the device.
    if (isPrinterSection(section) && (key == kPrinterLeftCompensation || key == kPrinterTopCompensation))
        return 0;
    // Fixed-length widths have defaults for the 26 keys A to Z: the first three default to 10 and
    // the rest to -1.
    if (section == kTextImport) {
        for (int column = 0; column < 26; ++column)
            if (key == FixedLengthKey(column))
                return column < 3 ? 10 : -1;
    }
    return std::nullopt;
}

std::optional<std::string> DefaultText(std::string_view section, std::string_view key)
{
    for (const TextDefault& d : kTextDefaults)
        if (d.section == section && d.key == key)
            return std::string(d.value);
    return std::nullopt;
}

int32_t GetInt(std::string_view section, std::string_view key, int32_t fallback)
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    const QVariant value = store.value(valuePath(section, key));
    if (value.isValid()) {
        bool ok = false;
        // The value is read as text and trimmed, so " 42 " gives 42. Text that is not a number, or
        // lies outside 32 bits such as 3000000000, falls through to the defaults.
        const qlonglong n = value.toString().trimmed().toLongLong(&ok);
        if (ok && n >= INT32_MIN && n <= INT32_MAX)
            return int32_t(n);
    }
    // A built-in default wins over `fallback`, which is used only for keys that have no default.
    return DefaultInt(section, key).value_or(fallback);
}

std::string GetText(std::string_view section, std::string_view key, std::string_view fallback)
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    const QVariant value = store.value(valuePath(section, key));
    // Stored text is Unicode and comes back converted to the program's code page.
    if (value.isValid())
        return codepage::FromUnicode(value.toString());
    if (auto d = DefaultText(section, key))
        return *d;
    return std::string(fallback);
}

bool HasValue(std::string_view section, std::string_view key)
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    return store.contains(valuePath(section, key));
}

void WriteInt(std::string_view section, std::string_view key, int32_t value)
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    store.setValue(valuePath(section, key), value);
    commit(store);
}

QString GetPath(std::string_view section, std::string_view key)
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    // Paths have no built-in default and no code-page conversion, and a missing path gives an
    // empty string.
    return store.value(valuePath(section, key)).toString();
}

void WritePath(std::string_view section, std::string_view key, const QString& path)
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    store.setValue(valuePath(section, key), path);
    commit(store);
}

void RemoveValue(std::string_view section, std::string_view key)
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    store.remove(valuePath(section, key));
    commit(store);
}

void WriteText(std::string_view section, std::string_view key, std::string_view value)
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    store.setValue(valuePath(section, key), codepage::ToUnicode(value));
    commit(store);
}

std::optional<std::string> TakeWriteFailure()
{
    // Moving the failure out and then resetting it leaves none behind, so the next failed commit
    // is kept again.
    std::optional<std::string> failure = std::move(writeFailure());
    writeFailure().reset();
    return failure;
}

std::vector<std::string> Sections()
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    std::vector<std::string> out;
    // Only top-level groups are listed, each unescaped back into the code page.
    for (const QString& group : store.childGroups())
        out.push_back(UnescapeName(group));
    return out;
}

std::vector<std::string> Keys(std::string_view section)
{
    QSettings store(StoreFile(), QSettings::IniFormat);
    // The group is escaped the same way as in valuePath, so a section with '/' in its name is
    // still found.
    store.beginGroup(EscapeName(section));
    std::vector<std::string> out;
    for (const QString& key : store.childKeys())
        out.push_back(UnescapeName(key));
    store.endGroup();
    return out;
}

QString EscapeName(std::string_view name)
{
    // '%' is escaped along with both slashes, which QSettings reads as key separators, so that
    // UnescapeName can undo the escape: "a/b%" is stored as "a%2Fb%25".
    const QString text = codepage::ToUnicode(name);
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('%'))
            out += QStringLiteral("%25");
        else if (c == QLatin1Char('/'))
            out += QStringLiteral("%2F");
        else if (c == QLatin1Char('\\'))
            out += QStringLiteral("%5C");
        else
            out += c;
    }
    return out;
}

std::string UnescapeName(const QString& stored)
{
    QString text;
    text.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        // Only a '%' followed by two hex digits, in either case, is decoded; any other '%' is kept
        // as it is, so "%zz" stays "%zz".
        if (stored[i] == QLatin1Char('%') && i + 2 < stored.size() && hexValue(stored[i + 1]) >= 0 &&
            hexValue(stored[i + 2]) >= 0) {
            // Two hex digits give at most 255, which is converted to the code page along with the
            // rest of the name.
            text += QChar(char16_t(hexValue(stored[i + 1]) * 16 + hexValue(stored[i + 2])));
            i += 2;
        } else {
            text += stored[i];
        }
    }
    return codepage::FromUnicode(text);
}

} // namespace settings
