// Writing the project file.
#include "document/project/projectdoc.h"
#include "document/project/projectfile.h"
#include "document/project/tablefile.h"

#include "platform/files.h"

#include <utility>
#include <vector>

namespace projectfile {

// Mirrors ReadArchiveString. A length below 0xFF takes one byte. Otherwise the byte 0xFF is
// followed by a u16 length, and lengths from 0xFFFE up use the 0xFFFF escape and a u32, because
// the reader takes 0xFFFE as a wide string and rejects it. For example, 300 bytes are written as
// 0xFF and then 300 as a u16.
void WriteArchiveString(RecordWriter& w, const std::string& text)
{
    const size_t n = text.size();
    if (n < 0xFF) {
        w.u8(uint8_t(n));
    } else if (n < 0xFFFE) {
        w.u8(0xFF);
        w.u16(uint16_t(n));
    } else {
        // A length that a u32 cannot hold marks the writer failed and writes no text.
        if (n > UINT32_MAX) {
            w.setFailed();
            return;
        }
        w.u8(0xFF);
        w.u16(0xFFFF);
        w.u32(uint32_t(n));
    }
    w.bytes(text);
}

// The count takes a u16, or the 0xFFFF escape and a u32, as ReadArchiveStringArray expects.
void WriteArchiveStringArray(RecordWriter& w, const std::vector<std::string>& texts)
{
    const size_t n = texts.size();
    if (n < 0xFFFF) {
        w.u16(uint16_t(n));
    } else {
        w.u16(0xFFFF);
        w.u32(uint32_t(n));
    }
    for (const std::string& text : texts)
        WriteArchiveString(w, text);
}

} // namespace projectfile

// The has-filter word is 1 or 0, and the reader tests bit 1. When there is a filter but no
// filtered copy, an empty table is saved in its place so that the reader still finds all three
// parts. The result is true in every case, and WriteProject checks w.ok() instead.
bool CVorteplanSoftLabelDoc::WriteTableRecord(RecordWriter& w) const
{
    const TableSlot& s = m_tables[size_t(m_currentTable)];
    const bool hasFilter = s.filter != nullptr;
    w.i32(hasFilter ? 1 : 0);
    s.table->Save(w);
    if (hasFilter) {
        s.filter->Save(w);
        if (s.filtered)
            s.filtered->Save(w);
        else
            CDataTableBase().Save(w);
    }
    return true;
}

bool CVorteplanSoftLabelDoc::WriteProject(RecordWriter& w)
{
    // The reader takes 1..255 templates and 1..256 tables.
    if (m_templateCount < 1 || m_templateCount > kMaxProjectTemplates || m_tableCount < 1 ||
        m_tableCount > kDocSlots) {
        w.setFailed();
        return false;
    }
    // The header order is magic, version, revision and flags, as ReadProject reads it.
    w.bytes(projectfile::kMagic.data(), projectfile::kMagic.size());
    w.i32(projectfile::kVersion);
    w.i32(projectfile::kRevision);
    // The character-set byte and the stacked layout written below are read back only when these
    // flags carry kFlagTableCharSet and kFlagStackedLayout.
    w.u32(projectfile::kWrittenFlags);

    // The labels of the tabs that exist; empty for the others.
    std::vector<std::string> names(kDocSlots);
    for (int k = 0; k < m_templateCount; ++k)
        names[size_t(k)] = m_templateNames[size_t(k)];
    projectfile::WriteArchiveStringArray(w, names);
    w.i32(m_templateCount);
    for (int k = 0; k < m_templateCount; ++k)
        if (!m_templates[size_t(k)].Write(w, true))
            return false;

    w.u8(m_tableFont.lfCharSet);

    // The array is cleared so that template names do not fill the slots of tables that do not
    // exist.
    names.assign(kDocSlots, std::string());
    for (int k = 0; k < m_tableCount; ++k)
        names[size_t(k)] = m_tableNames[size_t(k)];
    projectfile::WriteArchiveStringArray(w, names);
    w.i32(m_tableCount);
    // WriteTableRecord writes slot m_currentTable, so the loop moves it and then restores the
    // document's own value.
    const int current = m_currentTable;
    for (int i = 0; i < m_tableCount; ++i) {
        m_currentTable = i;
        WriteTableRecord(w);
    }
    m_currentTable = current;

    w.bytes(m_stackedLayout.data(), m_stackedLayout.size());
    return w.ok();
}

bool CVorteplanSoftLabelDoc::WriteProjectFile(const QString& path, std::string* error)
{
    // Writing a label definition marks it saved; when the file is not
    // written, its changes are still unsaved.
    std::vector<std::pair<CLabel*, bool>> labels;
    // The modified flags are taken before writing, and failed() puts them back and returns false.
    for (int k = 0; k < m_templateCount && k < kDocSlots; ++k)
        if (CLabel* label = m_templates[size_t(k)].GetLabel())
            labels.emplace_back(label, label->IsModified());
    const auto failed = [&labels] {
        for (const auto& [label, modified] : labels)
            label->SetModified(modified);
        return false;
    };
    RecordWriter w;
    if (!WriteProject(w)) {
        if (error)
            *error = "the project holds more than a project file can store";
        return failed();
    }
    // A file the reader would refuse is not written: the old one stays.
    if (int64_t(w.data().size()) > m_maxFileBytes) {
        if (error)
            *error = FileSizeLimitText(int64_t(w.data().size()));
        return failed();
    }
    if (!files::SaveFileAtomically(path, std::string_view(w.data()), error))
        return failed();
    return true;
}

std::string CVorteplanSoftLabelDoc::FileSizeLimitText(int64_t size) const
{
    static_assert(int64_t(1) << 30 == projectfile::kMaxFileSize && int64_t(1) << 30 == tablefile::kMaxFileSize,
                  "project and table files share their limit");
    // The size is rounded up to whole megabytes: 1,048,577 bytes gives (1,048,577 + 1,048,575) >>
    // 20 = 2, shown as "2 MB".
    auto megabytes = [](int64_t bytes) { return std::to_string((bytes + (1 << 20) - 1) >> 20) + " MB"; };
    const std::string limit = megabytes(m_maxFileBytes);
    // A negative size asks for the reading message, and any other size for the writing one.
    if (size < 0)
        return "the file is larger than " + limit + ", the most the program opens";
    return "the file would take " + megabytes(size) + ", more than the " + limit +
           " the program opens again. The file has not been written";
}
