// The scripted prompts double, the real dialogs answered by a timer, and where
// windows are placed.

#include "common/Prompts.h"
#include "common/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>

using namespace suite;

namespace {

void ensureApp()
{
    static int argc = 1;
    static char name[] = "common_prompts_test";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

// Runs `act` on the modal dialog once it is shown.
void whenModal(std::function<void(QWidget*)> act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

} // namespace

TEST(ScriptedPrompts, AnswersFromQueuesAndRecordsEveryQuestion)
{
    ScriptedPrompts p;
    p.answers = {Answer::Yes, Answer::Retry};
    p.inputs = {QString("12.5"), std::nullopt};
    p.files = {QString("/data/a.su"), QString("/data/b.su")};

    p.info("T", "Plain box");                       // does not take the Yes
    EXPECT_TRUE(p.yes("T", "Go on?"));
    EXPECT_EQ(p.message("T", "Again?", Icon::Warning, Buttons::RetryCancel), Answer::Retry);
    EXPECT_EQ(p.input("T", "Value", "1"), std::optional<QString>("12.5"));
    EXPECT_EQ(p.input("T", "Other", ""), std::nullopt);   // scripted cancel
    EXPECT_EQ(p.openFile("Open", "/data", "SU (*.su *.SU)"), std::optional<QString>("/data/a.su"));
    EXPECT_EQ(p.saveFile("Save", "/data/x.su", "SU (*.su *.SU)"), std::optional<QString>("/data/b.su"));
    p.beep();
    EXPECT_EQ(p.unscripted, 0);
    EXPECT_EQ(p.beeps, 1);
    EXPECT_EQ(p.asked, (QStringList{"message|T|Plain box", "message|T|Go on?",
                                    "message|T|Again?", "input|T|Value|1", "input|T|Other|",
                                    "open|Open|/data", "save|Save|/data/x.su"}));
    EXPECT_EQ(p.messages(), (QStringList{"Plain box", "Go on?", "Again?"}));
    EXPECT_EQ(p.icons, (std::deque<Icon>{Icon::Information, Icon::Question, Icon::Warning}));
}

TEST(ScriptedPrompts, UnscriptedQuestionsGetTheCancelLikeAnswer)
{
    ScriptedPrompts p;
    const struct { Buttons b; Answer a; bool counted; } cases[] = {
        {Buttons::Ok, Answer::Ok, false},
        {Buttons::OkCancel, Answer::Cancel, true},
        {Buttons::YesNo, Answer::No, true},
        {Buttons::YesNoCancel, Answer::Cancel, true},
        {Buttons::RetryCancel, Answer::Cancel, true},
        {Buttons::AbortRetryIgnore, Answer::Abort, true},
    };
    int counted = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(p.message("T", "x|y", Icon::None, c.b), c.a);
        counted += c.counted;
        EXPECT_EQ(p.unscripted, counted);
    }
    EXPECT_EQ(p.messages().front(), "x|y");
    EXPECT_EQ(p.input("T", "p"), std::nullopt);
    EXPECT_EQ(p.openFile("T", "/", "*"), std::nullopt);
    EXPECT_EQ(p.saveFile("T", "/x", "*"), std::nullopt);
    EXPECT_EQ(p.unscripted, counted + 3);

    // An answer the box does not offer stays queued for the next question.
    p.answers = {Answer::Retry};
    EXPECT_EQ(p.message("T", "q", Icon::None, Buttons::YesNo), Answer::No);
    EXPECT_EQ(p.message("T", "q", Icon::None, Buttons::RetryCancel), Answer::Retry);
    // A plain box takes a queued Ok.
    p.answers = {Answer::Ok, Answer::Yes};
    EXPECT_EQ(p.message("T", "q"), Answer::Ok);
    EXPECT_EQ(p.answers.size(), 1u);
}

TEST(QtPrompts, MessageBoxShowsTextsAndMapsTheButtonPressed)
{
    ensureApp();
    QtPrompts p;
    const struct { Buttons b; QMessageBox::StandardButton press; Answer a; } cases[] = {
        {Buttons::YesNo, QMessageBox::No, Answer::No},
        {Buttons::YesNoCancel, QMessageBox::Yes, Answer::Yes},
        {Buttons::OkCancel, QMessageBox::Cancel, Answer::Cancel},
        {Buttons::AbortRetryIgnore, QMessageBox::Ignore, Answer::Ignore},
    };
    for (const auto& c : cases) {
        QString title, text;
        whenModal([&](QWidget* w) {
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            box->button(c.press)->click();
        });
        EXPECT_EQ(p.message("Tellurix 5.1", "Overwrite file?", Icon::Question, c.b), c.a);
        EXPECT_EQ(title, "Tellurix 5.1");
        EXPECT_EQ(text, "Overwrite file?");
    }
}

// A box belongs to the window the user works in, not to the given parent:
// closing it brings that window back, not the parent over it.
TEST(QtPrompts, BoxesBelongToTheActiveWindow)
{
    ensureApp();
    QWidget main;
    QWidget tool;
    QtPrompts p(&main);
    main.show();
    tool.show();
    QApplication::setActiveWindow(&tool);
    if (QApplication::activeWindow() != &tool)
        GTEST_SKIP() << "this platform does not activate windows";
    QWidget* owner = nullptr;
    whenModal([&](QWidget* w) {
        owner = w->parentWidget();
        qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
    });
    p.message("T", "x");
    EXPECT_EQ(owner, &tool);
}

TEST(QtPrompts, InputBoxGivesTextOrNothingWhenCancelled)
{
    ensureApp();
    QtPrompts p;
    whenModal([](QWidget* w) {
        auto* dlg = qobject_cast<QInputDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->textValue(), "10");
        dlg->setTextValue("25");
        dlg->accept();
    });
    EXPECT_EQ(p.input("T", "Distance", "10"), std::optional<QString>("25"));
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(p.input("T", "Distance", "10"), std::nullopt);
    whenModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    EXPECT_EQ(p.openFile("Open", "/", "SU files (*.su *.SU)"), std::nullopt);
}

// Two questions in a row from a tool window: while the first box closes the
// application has no active window for a moment (the window manager hands the
// focus back later); the second box still belongs to the tool window, and the
// tool window is the active window once the last box has closed.
TEST(QtPrompts, ARunOfBoxesStaysWithTheWindowThatAsked)
{
    ensureApp();
    QWidget main;
    QWidget tool;
    main.setObjectName("main");
    tool.setObjectName("tool");
    QtPrompts p(&main);
    main.show();
    tool.show();
    QApplication::setActiveWindow(&tool);
    if (QApplication::activeWindow() != &tool)
        GTEST_SKIP() << "this platform does not activate windows";
    QStringList owners;
    const auto closeAndRecord = [&](QWidget* w) {
        owners << (w->parentWidget() ? w->parentWidget()->objectName() : QStringLiteral("none"));
        if (auto* box = qobject_cast<QMessageBox*>(w))
            box->button(QMessageBox::Ok)->click();
        else
            static_cast<QDialog*>(w)->accept();
    };
    whenModal(closeAndRecord);
    p.message("T", "first");
    QApplication::setActiveWindow(nullptr);   // the focus is on its way back
    whenModal(closeAndRecord);
    EXPECT_EQ(p.input("T", "second", "1"), std::optional<QString>("1"));
    QApplication::setActiveWindow(nullptr);
    whenModal(closeAndRecord);
    p.timedMessage("T", "third", 5000);
    EXPECT_EQ(owners, QStringList({"tool", "tool", "tool"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &tool);

    // the main window asks once the user works there again
    QApplication::setActiveWindow(&main);
    whenModal(closeAndRecord);
    p.message("T", "fourth");
    EXPECT_EQ(owners.last(), "main");
}

// Input boxes and timed messages get the width their title needs, as message
// boxes do: a window manager cuts a title wider than its window.
TEST(QtPrompts, BoxesAreAsWideAsTheirTitles)
{
    ensureApp();
    QtPrompts p;
    const QString titles[] = {QStringLiteral("Enter Values not available in KGS header"),
                              QStringLiteral("Harrowmere File converter"), QStringLiteral("SU Batch editor"),
                              QStringLiteral("Visual_RASK Printer 3.3"), QStringLiteral("WMF file option")};
    for (const QString& title : titles) {
        for (const char* kind : {"message", "input", "timed"}) {
            int width = 0;
            int needed = 0;
            whenModal([&](QWidget* w) {
                QFont bold = w->font();
                bold.setBold(true);
                // the title in a bold title-bar font, and room for the bar's buttons
                needed = QFontMetrics(bold).horizontalAdvance(title) + 80;
                width = w->width();
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    box->button(QMessageBox::Ok)->click();
                else
                    static_cast<QDialog*>(w)->reject();
            });
            if (QByteArray(kind) == "message")
                p.message(title, "OK");
            else if (QByteArray(kind) == "input")
                p.input(title, "Name");
            else
                p.timedMessage(title, "OK", 5000);
            EXPECT_GE(width, needed) << kind << " " << title.toStdString();
        }
    }
}

TEST(WindowPlacement, CentredOnItsOwnerAndKeptWholeOnTheScreen)
{
    ensureApp();
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget w;
    w.resize(400, 300);
    struct Case {
        const char* what;
        QRect owner;
        QPoint want;
    };
    const Case cases[] = {
        {"owner in the middle", QRect(avail.center() - QPoint(100, 50), QSize(200, 100)),
         QRect(avail.center() - QPoint(100, 50), QSize(200, 100)).center() - QPoint(200, 150)},
        {"owner at the top left", QRect(avail.topLeft(), QSize(200, 100)), avail.topLeft()},
        {"owner at the bottom right", QRect(avail.bottomRight() - QPoint(199, 99), QSize(200, 100)),
         avail.bottomRight() - QPoint(399, 299)},
    };
    for (const Case& c : cases) {
        centreWindowOn(w, c.owner);
        EXPECT_EQ(w.pos(), c.want) << c.what;
    }
    // Larger than the screen: its top-left corner stays on it.
    w.resize(avail.width() + 300, avail.height() + 200);
    centreWindowOn(w, avail);
    EXPECT_EQ(w.pos(), avail.topLeft());
}
