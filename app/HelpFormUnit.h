#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;

// The help window: a help page in a web browser. The window exists from start-up; the
// browser engine does not. The view `WebBrowser1` comes from the module tarvelo_helpview
// beside the executable, loaded on the first help request, so the program starts as fast
// as one without a browser.
class THelpForm : public QDialog
{
    Q_OBJECT

public:
    explicit THelpForm(QWidget *parent = nullptr);

    // Points the browser at the help page of `Step` (0 is the general guide) and returns at
    // once; it neither shows the window nor checks that the page exists.
    void LoadHelpPage(quint8 Step);

    // The browser view, a QWebEngineView made by the module; null until the first help
    // request, and for good if the module cannot be loaded.
    QWidget *WebBrowser1 = nullptr;
    // Shown in place of the browser when the module cannot be loaded.
    QLabel *messageLabel = nullptr;

    // Where the help pages and the module are looked for: the running program and its
    // folder, unless a test points them elsewhere before the first help request.
    QString executablePath;
    QString modulePath;

private:
    bool ensureBrowser();

    bool m_moduleTried = false;
};

// Address of the help page of `step`: the file help<step>.htm in the folder of the
// executable `executablePath` (an absolute path with '/' separators).
QUrl helpPageUrl(const QString &executablePath, quint8 step);
