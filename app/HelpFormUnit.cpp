#include "app/HelpFormUnit.h"

#include "helpview/helpView.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLibrary>
#include <QVBoxLayout>

namespace
{
// The classic desktop's client area of a 696 x 480 window with a caption and a sizing
// border; the window manager adds its own frame around it.
constexpr QSize ClientArea{688, 453};
constexpr QPoint FirstPlace{192, 107};
} // namespace

THelpForm::THelpForm(QWidget *parent)
    : QDialog(parent), executablePath(QCoreApplication::applicationFilePath()),
      modulePath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                 QLatin1String(TarveloHelpViewModule))
{
    setObjectName(QStringLiteral("HelpForm"));
    setWindowTitle(QStringLiteral("Подсказка"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    resize(ClientArea);
    // Placed once: afterwards the window keeps wherever the pupil puts it.
    move(FirstPlace);
}

bool THelpForm::ensureBrowser()
{
    if (WebBrowser1) return true;
    if (m_moduleTried) return false;
    m_moduleTried = true;

    // Never unloaded: the engine lives until the program ends.
    QLibrary module(modulePath);
    const auto create =
        reinterpret_cast<TarveloCreateHelpView>(module.resolve(TarveloCreateHelpViewSymbol));
    if (create) WebBrowser1 = create(this);
    if (!WebBrowser1) {
        messageLabel = new QLabel(this);
        messageLabel->setObjectName(QStringLiteral("messageLabel"));
        messageLabel->setAlignment(Qt::AlignCenter);
        messageLabel->setWordWrap(true);
        messageLabel->setMargin(16);
        messageLabel->setText(
            QStringLiteral(
                "Справка недоступна: не удалось загрузить модуль просмотра страниц.\n\n%1")
                .arg(module.errorString()));
        layout()->addWidget(messageLabel);
        return false;
    }
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    layout()->addWidget(WebBrowser1);
    return true;
}

void THelpForm::LoadHelpPage(quint8 Step)
{
    if (ensureBrowser()) WebBrowser1->setProperty("url", helpPageUrl(executablePath, Step));
}

QUrl helpPageUrl(const QString &executablePath, quint8 step)
{
    // The folder keeps the separator that precedes the executable's name.
    const QString folder = executablePath.left(executablePath.lastIndexOf(QLatin1Char('/')) + 1);
    return QUrl::fromLocalFile(folder + QStringLiteral("help%1.htm").arg(step));
}
