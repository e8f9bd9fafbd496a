/*
 * Sets up a project document whose template holds a sheet of three by four labels and a logging
 * rectangle, then drives printing the way the print driver does. PrintRunTest::run checks the
 * document, prepares it with a fake printer, lets the test adjust the print info, begins on a
 * raster device and prints pages until the run says stop. It advances the shared page counter that
 * each LoggingRect reads. Every drawn rectangle appends its page, label number and offset to log
 * or headerLog, and the helper functions turn these records and the recorded UI messages into
 * vectors for comparison.
 */
#pragma once
// The print run tests' fixture: a project document printed on a raster
// device, with objects that note what they are drawn with.
#include "document/project/projectdoc.h"
#include "content/images/graphimage.h"
#include "content/objects/graphbarcode.h"
#include "content/objects/group.h"
#include "content/objects/graphtext.h"
#include "content/objects/shapes.h"
#include "content/textparts/text.h"
#include "document/label/labelfile.h"
#include "platform/dib.h"
#include "platform/numberformat.h"
#include "platform/settings.h"
#include "support/test_support.h"
#include "support/marking_strip.h"
#include "support/picture_inputs.h"
#include <QDateTime>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include "support/project_fixture.h"

using projtest::ProjectTest;

namespace printruntest {

// One drawing of a label: its label number and where it was drawn.
struct Placed {
    int page;
    int label;
    int x;
    int y;
};

// A rectangle that logs where and for which label it is drawn.
class LoggingRect : public CGraphRect {
public:
    // Neither pointer is owned; the page is read through the pointer at draw time, so each entry
    // gets the page that run is printing.
    LoggingRect(std::vector<Placed>* log, const int* page) : m_log(log), m_page(page) {}
    bool Draw(const DrawArgs& args) const override
    {
        m_log->push_back({*m_page, args.labelNumber, args.offsetX, args.offsetY});
        return true;
    }

private:
    std::vector<Placed>* m_log;
    const int* m_page;
};

// A fixed set of selected table rows, so tests can print only chosen rows.
class RowSet : public CRowSelection {
public:
    explicit RowSet(std::set<int> rows) : m_rows(std::move(rows)) {}
    bool IsRowSelected(int row) const override { return m_rows.count(row) != 0; }

private:
    std::set<int> m_rows;
};

// Records every setup applied to it, and answers every paper query with paperOk, so a test can
// make any paper unsupported.
class FakePrinter : public CPrinterSetupAccess {
public:
    std::string name = "Office";
    bool paperOk = true;
    std::vector<LinuxPrinterSetup> applied;
    int orientation = 0;
    std::string DeviceName() const override { return name; }
    bool HasSettings() const override { return true; }
    void ApplySetup(const LinuxPrinterSetup& s) override { applied.push_back(s); }
    bool SupportsPaper(int, int32_t, int32_t) const override { return paperOk; }
    void SetOrientation(int o) override { orientation = o; }
};

class PrintRunTest : public ProjectTest {
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        auto label = std::make_unique<CLabelFileNewArticleNo>();
        label->SetWidth(0, 50000, true);
        label->SetHeight(0, 20000);
        // The pitches are larger than the label, leaving a 10000 gap between columns and a 5000
        // gap between rows.
        label->SetColumnPitch(60000);
        label->SetRowPitch(25000);
        label->SetColumns(3);
        // Three columns by four rows give twelve labels per page.
        label->SetRows(4);
        label->SetLeft(0, 10000);
        label->SetTop(0, 5000);
        // The raw pointer is taken before ownership moves to the template, so tests can change the
        // label later.
        m_label = label.get();
        tpl().SetLabel(std::move(label));
        addLogger(0);
    }
    CTemplate& tpl() { return doc.GetCurrentTemplate(); }
    void addLogger(int area, int32_t x = 0, int32_t y = 0)
    {
        // Area 0 logs into log and any other area into headerLog, all sharing the same page
        // counter.
        auto o = std::make_unique<LoggingRect>(area == 0 ? &log : &headerLog, &page);
        o->SetX(x);
        o->SetY(y);
        o->SetWidth(1000);
        o->SetHeight(1000);
        tpl().GetArea(area)->AddTail(std::move(o));
    }
    // A table of `rows` rows and a text object that shows column A.
    void useTable(int rows)
    {
        for (int r = 0; r < rows; ++r)
            doc.GetTable(0)->SetCellText(r, 0, "R" + std::to_string(r + 1));
        auto t = std::make_unique<CGraphText>();
        t->SetX(0);
        t->SetY(0);
        t->SetWidth(5000);
        t->SetHeight(5000);
        tpl().GetArea(0)->AddTail(std::move(t));
        ASSERT_TRUE(doc.UsesTableData());
    }
    // Check, prepare, begin and pages until the run ends, as the driver does.
    bool run(const std::function<void(CPrintInfo&)>& adjust = {}, const CRowSelection* selection = nullptr,
             POINT offset = {}, QImage* target = nullptr, int dpi = 300)
    {
        // A failed check or failed begin returns false before any page is printed.
        if (!doc.CheckBeforePrint())
            return false;
        CPrintInfo info;
        FakePrinter printer;
        doc.PreparePrinting(info, &printer);
        if (adjust)
            adjust(info);
        QImage img(1, 1, QImage::Format_RGB32);
        // With no target image, drawing goes to a 1 by 1 image, so only the log records what was
        // drawn.
        CDC dc(target ? target : &img, dpi, dpi);
        if (!doc.BeginPrinting(dc, info, selection, offset))
            return false;
        // The page loop is capped at 99 pages, and it ends when the run stops or when maxPage
        // marks the current page as the last.
        for (page = 1; page < 100; ++page) {
            doc.PrintPage(dc, info);
            if (!info.continuePrinting || info.maxPage == CPrintInfo::kEndAfterPage)
                break;
        }
        return true;
    }
    std::vector<int> labels(int onPage = 0) const
    {
        // An onPage of 0 collects the labels from all pages.
        std::vector<int> out;
        for (const Placed& p : log)
            if (onPage == 0 || p.page == onPage)
                out.push_back(p.label);
        return out;
    }
    static std::vector<int> seq(int from, int to)
    {
        std::vector<int> v;
        // Both ends are included and the count runs downward when from is greater than to, so
        // seq(3, 1) gives 3, 2, 1.
        for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1)
            v.push_back(i);
        return v;
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> out;
        for (const UserMessage& m : m_ui.messages)
            out.push_back(m.text);
        return out;
    }

    CVorteplanSoftLabelDoc doc;
    CLabelFileNewArticleNo* m_label = nullptr;
    std::vector<Placed> log;
    std::vector<Placed> headerLog;
    int page = 1;
};

inline int px(int64_t um, int dpi)
{
    // Micrometres are converted to pixels at 25400 per inch, and adding half of that rounds to the
    // nearest pixel: 10000 at 300 dpi gives 3012700 / 25400, which is 118.
    return int((um * dpi + 12700) / 25400);
}

} // namespace printruntest
