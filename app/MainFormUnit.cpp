// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

// TMainForm: the window, its menu, the catalogue of commands and the page-centring rule.

#include "app/MainFormUnit.h"
#include "app/appSetup.h"

#include "app/Step0FrameUnit.h"
#include "controls/announce.h"
#include "controls/pageGeometry.h"
#include "controls/windowFrame.h"
#include "lesson/TheoryFrameUnit.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include <array>

namespace
{
// The lesson's layouts are drawn for this client area: the one a 640 x 480 window of the
// classic desktop leaves inside its frame, caption and menu. The window manager adds its
// own frame around it.
constexpr QSize ClientArea{632, 434};

struct Command {
    const char *name;
    const char *category;
    TMainForm::Handler handler;
};

// clang-format off
const std::array<Command, 59> Commands{{
    {"ClickAbout", "", &TMainForm::ClickAboutExecute},
    {"ClickNext", "", &TMainForm::ClickNextExecute},
    {"Exit", "", &TMainForm::ExitExecute},
    {"Start", "", &TMainForm::StartExecute},
    {"Step0Resize", "Step0", &TMainForm::Step0ResizeExecute},
    {"Step1CheckFrame", "Step1", &TMainForm::Step1CheckFrameExecute},
    {"Step1ClearFrame", "Step1", &TMainForm::Step1ClearFrameExecute},
    {"Step1Click1", "Step1", &TMainForm::Step1Click1Execute},
    {"Step1Click2", "Step1", &TMainForm::Step1Click2Execute},
    {"Step1Click3", "Step1", &TMainForm::Step1Click3Execute},
    {"Step1Resize", "Step1", &TMainForm::Step1ResizeExecute},
    {"Step2CheckFrame", "Step2", &TMainForm::Step2CheckFrameExecute},
    {"Step2ClearFrame", "Step2", &TMainForm::Step2ClearFrameExecute},
    {"Step2Click1", "Step2", &TMainForm::Step2Click1Execute},
    {"Step2Click2", "Step2", &TMainForm::Step2Click2Execute},
    {"Step2Click3", "Step2", &TMainForm::Step2Click3Execute},
    {"Step2Resize", "Step2", &TMainForm::Step2ResizeExecute},
    {"Step3CheckFrame", "Step3", &TMainForm::Step3CheckFrameExecute},
    {"Step3ClearFrame", "Step3", &TMainForm::Step3ClearFrameExecute},
    {"Step3ClearWord1", "Step3", &TMainForm::Step3ClearWord1Execute},
    {"Step3ClearWord2", "Step3", &TMainForm::Step3ClearWord2Execute},
    {"Step3ClearWord3", "Step3", &TMainForm::Step3ClearWord3Execute},
    {"Step3Click", "Step3", &TMainForm::Step3ClickExecute},
    {"Step3GoChar", "Step3", &TMainForm::Step3GoCharExecute},
    {"Step3Resize", "Step3", &TMainForm::Step3ResizeExecute},
    {"Step4CheckFrame", "Step4", &TMainForm::Step4CheckFrameExecute},
    {"Step4ClearFrame", "Step4", &TMainForm::Step4ClearFrameExecute},
    {"Step4Click", "Step4", &TMainForm::Step4ClickExecute},
    {"Step4Resize", "Step4", &TMainForm::Step4ResizeExecute},
    {"Step5CheckFrame", "Step5", &TMainForm::Step5CheckFrameExecute},
    {"Step5ClearFrame", "Step5", &TMainForm::Step5ClearFrameExecute},
    {"Step5Click", "Step5", &TMainForm::Step5ClickExecute},
    {"Step5Resize", "Step5", &TMainForm::Step5ResizeExecute},
    {"Step6CheckFrame", "Step6", &TMainForm::Step6CheckFrameExecute},
    {"Step6ClearFrame", "Step6", &TMainForm::Step6ClearFrameExecute},
    {"Step6ClearWord1", "Step6", &TMainForm::Step6ClearWord1Execute},
    {"Step6ClearWord2", "Step6", &TMainForm::Step6ClearWord2Execute},
    {"Step6ClearWord3", "Step6", &TMainForm::Step6ClearWord3Execute},
    {"Step6Click", "Step6", &TMainForm::Step6ClickExecute},
    {"Step6GoChar", "Step6", &TMainForm::Step6GoCharExecute},
    {"Step6Resize", "Step6", &TMainForm::Step6ResizeExecute},
    {"Step7CheckFrame", "Step7", &TMainForm::Step7CheckFrameExecute},
    {"Step7Resize", "Step7", &TMainForm::Step7ResizeExecute},
    {"Step89Resize", "Step89", &TMainForm::Step89ResizeExecute},
    {"Step8CheckFrame", "Step8", &TMainForm::Step8CheckFrameExecute},
    {"Step8ClearFrame", "Step8", &TMainForm::Step8ClearFrameExecute},
    {"Step8Click", "Step8", &TMainForm::Step8ClickExecute},
    {"Step9CheckFrame", "Step9", &TMainForm::Step9CheckFrameExecute},
    {"Step9ClearFrame", "Step9", &TMainForm::Step9ClearFrameExecute},
    {"Step9Click", "Step9", &TMainForm::Step9ClickExecute},
    {"StepACheckFrame", "StepA", &TMainForm::StepACheckFrameExecute},
    {"StepAClearFrame", "StepA", &TMainForm::StepAClearFrameExecute},
    {"StepAClick", "StepA", &TMainForm::StepAClickExecute},
    {"StepAResize", "StepA", &TMainForm::StepAResizeExecute},
    {"StepBResize", "StepB", &TMainForm::StepBResizeExecute},
    {"StepBCheckFrame", "StepB", &TMainForm::StepBCheckFrameExecute},
    {"StepCCheckFrame", "StepC", &TMainForm::StepCCheckFrameExecute},
    {"StepCCheckPattern", "StepC", &TMainForm::StepCCheckPatternExecute},
    {"StepDReport", "StepD", &TMainForm::StepDReportExecute},
}};
// clang-format on

// What binds each page to its resize rule: the page (an object of the workspace), the
// control the rule centres in it, and the rule.
struct PageResize {
    const char *page;
    const char *centred;
    TMainForm::Handler handler;
};

// clang-format off
const std::array<PageResize, 10> PageResizes{{
    {"Step1Frame",  "QuestionGroupBox",   &TMainForm::Step1ResizeExecute},
    {"Step2Frame",  "QuestionGroupBox",   &TMainForm::Step2ResizeExecute},
    {"Step3Frame",  "QuestionGroupBox",   &TMainForm::Step3ResizeExecute},
    {"Step4Frame",  "QuestionGroupBox",   &TMainForm::Step4ResizeExecute},
    {"Step5Frame",  "QuestionGroupBox",   &TMainForm::Step5ResizeExecute},
    {"Step6Frame",  "QuestionPanel",      &TMainForm::Step6ResizeExecute},
    {"Step7Frame",  "TheoryGroupBox",     &TMainForm::Step7ResizeExecute},
    {"Step89Frame", "QuestionGroupBox",   &TMainForm::Step89ResizeExecute},
    {"StepAFrame",  "QuestionGroupBox",   &TMainForm::StepAResizeExecute},
    {"StepBFrame",  "TechnologyGroupBox", &TMainForm::StepBResizeExecute},
}};
// clang-format on

const Command *findCommand(const QString &name)
{
    for (const Command &c : Commands)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}
} // namespace

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent), executablePath(QCoreApplication::applicationFilePath()),
      TheoryFrame([this] { return makeWorkspace(); },
                  [this] {
                      bindWorkspace();
                      bindChoicePages();
                      bindLetterPages();
                  }),
      AboutForm([this] { return makeAboutForm(); }), HelpForm([this] { return makeHelpForm(); })
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("MainForm"));
    setFont(lessonFont());
    setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
    // The window's background is the face colour of the buttons.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);

    auto *client = new QWidget(this);
    client->setMinimumSize(ClientArea);
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->setSpacing(0);
    Step0Frame = new TStep0Frame(client);
    Step0Frame->setObjectName(QStringLiteral("Step0Frame"));
    clientLayout->addWidget(Step0Frame);
    setCentralWidget(client);

    createMenu();
    createPatternCheck();
    createActionList();
    bindIntroduction();
    bindHelpMenu();
    setUpClass();
    setUpVariant();

    resize(ClientArea.width(), ClientArea.height() + menuBar()->sizeHint().height());
    setMinimumSize(size());
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_placedAtStart) return;
    m_placedAtStart = true;
    // A pupil with a screen reader gets the workspace made while reading the introduction:
    // made at "Начать обучение", its pages would flood the reader, which would then drop
    // the announcement of step 1.
    whenScreenReaderListens(this, [this] { TheoryFrame.get(); });
    // Centred on the desktop by the outer frame, title bar included; the frame is asked of
    // the window manager before the window is first mapped.
    placeOuterFrame(this, [this](QSize outer) {
        const QScreen *desktop = screen() ? screen() : QGuiApplication::primaryScreen();
        return desktop ? centredIn(desktop->availableGeometry(), outer) : pos();
    });
}

TMainForm::~TMainForm() = default;

void TMainForm::createMenu()
{
    QMenuBar *TopMainMenu = menuBar();
    TopMainMenu->setObjectName(QStringLiteral("TopMainMenu"));

    FileMainMenuItem = TopMainMenu->addMenu(QStringLiteral("&Файл"));
    FileMainMenuItem->setObjectName(QStringLiteral("FileMainMenuItem"));
    StartMenuItem = FileMainMenuItem->addAction(QStringLiteral("Начать обучение"));
    StartMenuItem->setObjectName(QStringLiteral("StartMenuItem"));
    ReportMenuItem = FileMainMenuItem->addAction(QStringLiteral("Сохранить отчёт..."));
    ReportMenuItem->setObjectName(QStringLiteral("ReportMenuItem"));
    ReportMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ReportMenuItem->setEnabled(false);
    FileMainLine1MenuItem = FileMainMenuItem->addSeparator();
    FileMainLine1MenuItem->setObjectName(QStringLiteral("FileMainLine1MenuItem"));
    ExitMenuItem = FileMainMenuItem->addAction(QStringLiteral("Выход"));
    ExitMenuItem->setObjectName(QStringLiteral("ExitMenuItem"));
    ExitMenuItem->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));

    HelpMainMenuItem = TopMainMenu->addMenu(QStringLiteral("&Справка"));
    HelpMainMenuItem->setObjectName(QStringLiteral("HelpMainMenuItem"));
    HelpMenuItem = HelpMainMenuItem->addAction(QStringLiteral("Вызов справки"));
    HelpMenuItem->setObjectName(QStringLiteral("HelpMenuItem"));
    HelpMenuItem->setShortcut(QKeySequence(Qt::Key_F1));
    HelpMainLine1MenuItem = HelpMainMenuItem->addSeparator();
    HelpMainLine1MenuItem->setObjectName(QStringLiteral("HelpMainLine1MenuItem"));
    AboutMenuItem = HelpMainMenuItem->addAction(QStringLiteral("О программе..."));
    AboutMenuItem->setObjectName(QStringLiteral("AboutMenuItem"));

    connect(StartMenuItem, &QAction::triggered, this, [this] { StartExecute(StartMenuItem); });
    connect(ReportMenuItem, &QAction::triggered, this,
            [this] { StepDReportExecute(ReportMenuItem); });
    connect(ExitMenuItem, &QAction::triggered, this, [this] { ExitExecute(ExitMenuItem); });
    connect(AboutMenuItem, &QAction::triggered, this, [this] { ClickAboutExecute(AboutMenuItem); });
}

void TMainForm::createActionList()
{
    for (const Command &c : Commands) {
        auto *action = new QAction(this);
        const QString name = QLatin1String(c.name);
        action->setObjectName(name);
        // The caption is the name, except for the start command, which has none.
        action->setText(name == QLatin1String("Start") ? QString() : name);
        action->setProperty("category", QLatin1String(c.category));
        if (c.handler)
            connect(action, &QAction::triggered, this,
                    [this, action, handler = c.handler] { (this->*handler)(action); });
        MainActionList.append(action);
    }
}

QAction *TMainForm::command(const QString &name) const
{
    for (QAction *action : MainActionList)
        if (action->objectName() == name) return action;
    return nullptr;
}

bool TMainForm::runCommand(const QString &name, QObject *sender)
{
    const Command *c = findCommand(name);
    if (!c || !c->handler) return false;
    (this->*(c->handler))(sender);
    return true;
}

void TMainForm::bindIntroduction()
{
    connect(Step0Frame->startButton(), &QPushButton::clicked, this,
            [this] { StartExecute(Step0Frame->startButton()); });
    onResize(Step0Frame, [this] { Step0ResizeExecute(Step0Frame); });
    // The scroll box's size changes without the page's when only the memo area changes.
    onResize(Step0Frame->pictureBox(), [this] { Step0ResizeExecute(Step0Frame); });
}

TTheoryFrame *TMainForm::makeWorkspace()
{
    auto *workspace = new TTheoryFrame(centralWidget());
    workspace->setObjectName(QStringLiteral("TheoryFrame"));
    workspace->hide();
    centralWidget()->layout()->addWidget(workspace);
    return workspace;
}

void TMainForm::bindWorkspace()
{
    connect(TheoryFrame->nextButton(), &QPushButton::clicked, this,
            [this] { ClickNextExecute(TheoryFrame->nextButton()); });
    connect(TheoryFrame->helpButton(), &QPushButton::clicked, this,
            [this] { TheoryFrameHelpButtonClick(TheoryFrame->helpButton()); });

    // A page never gets smaller than the control it centres: in a small window the page
    // area scrolls instead of cutting the question off.
    for (const PageResize &row : PageResizes) {
        QWidget *page = TheoryFrame->page(QLatin1String(row.page));
        QWidget *centred = page->findChild<QWidget *>(QLatin1String(row.centred));
        page->setMinimumSize(centred->size());
        m_centring.push_back({page, centred, row.handler});
        onResize(page, [this, page, handler = row.handler] { (this->*handler)(page); });
    }
}

void TMainForm::ExitExecute(QObject *)
{
    close();
}

// --- page-centring rule -----------------------------------------------------------------

void TMainForm::Step0ResizeExecute(QObject *)
{
    // The button is centred with no lower bound: on a narrow page it may start left of 0.
    QWidget *start = Step0Frame->startButton();
    start->move((Step0Frame->bottomPanel()->width() - start->width()) / 2, start->y());

    // The picture is centred in the scroll box and scrolls once it is the larger.
    const QWidget *box = Step0Frame->pictureBox();
    QWidget *image = Step0Frame->picture();
    const QSize picture = image->size();
    const QPoint at(centredOffset(box->width(), picture.width()),
                    centredOffset(box->height(), picture.height()));
    Step0Frame->pictureBoxContents()->resize(qMax(box->width(), picture.width()),
                                             qMax(box->height(), picture.height()));
    image->move(at);
}

void TMainForm::Step1ResizeExecute(QObject *)
{
    centrePage(&TMainForm::Step1ResizeExecute);
}
void TMainForm::Step2ResizeExecute(QObject *)
{
    centrePage(&TMainForm::Step2ResizeExecute);
}
void TMainForm::Step3ResizeExecute(QObject *)
{
    centrePage(&TMainForm::Step3ResizeExecute);
}
void TMainForm::Step4ResizeExecute(QObject *)
{
    centrePage(&TMainForm::Step4ResizeExecute);
}
void TMainForm::Step5ResizeExecute(QObject *)
{
    centrePage(&TMainForm::Step5ResizeExecute);
}
void TMainForm::Step6ResizeExecute(QObject *)
{
    centrePage(&TMainForm::Step6ResizeExecute);
}
void TMainForm::Step7ResizeExecute(QObject *)
{
    centrePage(&TMainForm::Step7ResizeExecute);
}
void TMainForm::Step89ResizeExecute(QObject *)
{
    centrePage(&TMainForm::Step89ResizeExecute);
}
void TMainForm::StepAResizeExecute(QObject *)
{
    centrePage(&TMainForm::StepAResizeExecute);
}
void TMainForm::StepBResizeExecute(QObject *)
{
    centrePage(&TMainForm::StepBResizeExecute);
}

void TMainForm::centrePage(Handler rule)
{
    for (const Centring &c : m_centring)
        if (c.rule == rule) centreInPage(c.page, c.centred);
}
