#pragma once
// One section drawing on small generated SU files: the state, the page, the
// scripted prompts, the boxes, and look-ups of what landed on the page.

#include "common/Prompts.h"
#include "pressel3/logic/PrintState.h"
#include "pressel3/logic/tests/P3TestSupport.h"
#include "pressel3/page/PageDocument.h"
#include "pressel3/section/HistoryText.h"
#include "pressel3/section/ParameterBoxes.h"
#include "pressel3/section/SectionDrawing.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace p3test {

struct PageText {
    double x, y;
    QString text;
    p3::PageState state;
};

struct SectionRun {
    QTemporaryDir dir;
    p3::Print_State st;
    p3::PageDocument page;
    suite::ScriptedPrompts prompts;
    p3::PlainHistoryText history;
    p3::ParameterBoxes boxes;

    SectionRun()
    {
        qputenv("TELLURIX_CONFIG_DIR", dir.path().toUtf8());
        st.Language = QStringLiteral("E");
        st.Display_Type = QStringLiteral("normal");
        st.Topo_Color = 32768;                      // the settings' defaults
        st.Static_Color = 255;
        st.Fold_Line_Color = 8388608;
        st.Fold_Fill_Color = 8421504;
        st.Line_Width = 1;
        st.Topo_Line_Width = 1;
        boxes.Text4 = QStringLiteral("100");
        boxes.Text5 = QStringLiteral("100");
        boxes.Text6 = QStringLiteral("0");
        boxes.Text7 = QStringLiteral("0");
        boxes.Text9 = QStringLiteral("30");
        boxes.Text10 = QStringLiteral("5");
        boxes.Text12 = QStringLiteral("1");
        boxes.Text13 = QStringLiteral("West");
        boxes.Text14 = QStringLiteral("East");
        boxes.Text15 = QStringLiteral("0");
        boxes.Text17 = QStringLiteral("0");
        boxes.Text18 = QStringLiteral("65");
        boxes.Text19 = QStringLiteral("40");
        boxes.Text20 = QStringLiteral("25");
        boxes.Text22 = QStringLiteral("10");
        boxes.Text23 = QStringLiteral("20");
        boxes.combo1 = 0;
        boxes.CDP = 0;
        boxes.Egal = 1;
        boxes.Dead = 0;
        boxes.time = 1;
    }

    // Writes an SU file and takes it as the file to print (its whole time).
    QString su(const QString& name, int ntr, int ns, int dt, const TraceEdit& edit = {},
               qint64 extra = 0)
    {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(writeSu(path, ntr, ns, dt, edit, extra));
        use(path, ntr, ns, dt);
        return path;
    }
    void use(const QString& path, int ntr, int ns, int dt)
    {
        st.SU_File = path;
        st.SU_File_Folder = dir.path() + QLatin1Char('/');
        st.SU_ns = ns;
        st.SU_dt = qint16(dt);
        st.SU_ntr = ntr;
        boxes.Text2 = QStringLiteral("1");
        boxes.Text3 = QString::number(ntr);
        boxes.Text6 = QString::number(double(ns) * dt / 1000);
    }

    p3::SectionDrawing::Outcome draw()
    {
        p3::SectionDrawing d(st, page, prompts, history);
        return d.DoDocument(boxes);
    }

    double L() const { return page.marginLeft(); }
    double T() const { return st.Section_Top; }

    std::vector<PageText> texts() const
    {
        std::vector<PageText> out;
        for (const p3::PageItem& it : page.items())
            if (it.kind() == p3::ItemKind::Text) {
                const QPointF p = page.textPosition(it);
                out.push_back({p.x(), p.y(), page.itemText(it), page.states()[it.state()]});
            }
        return out;
    }
    // The texts printed at height y (within half a twip), left to right.
    QStringList textsAt(double y) const
    {
        std::vector<PageText> t = texts();
        std::stable_sort(t.begin(), t.end(), [](const PageText& a, const PageText& b) { return a.x < b.x; });
        QStringList out;
        for (const PageText& x : t)
            if (std::abs(x.y - y) <= 0.5)
                out << x.text;
        return out;
    }
    bool hasText(const QString& s) const
    {
        for (const PageText& t : texts())
            if (t.text == s)
                return true;
        return false;
    }
    std::vector<p3::PageItem> shapes(p3::ItemKind kind) const
    {
        std::vector<p3::PageItem> out;
        for (const p3::PageItem& it : page.items())
            if (it.kind() == kind)
                out.push_back(it);
        return out;
    }
    // Shapes drawn with a given pen colour.
    std::vector<p3::PageItem> shapes(p3::ItemKind kind, qint32 penColor) const
    {
        std::vector<p3::PageItem> out;
        for (const p3::PageItem& it : shapes(kind))
            if (page.states()[it.state()].penColor == penColor)
                out.push_back(it);
        return out;
    }
};

} // namespace p3test
