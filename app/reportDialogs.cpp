// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#include "app/reportDialogs.h"

#include "files/cleanedText.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// Long enough for a first name, a surname and a class; the file name takes a shorter part.
constexpr int LongestPupilName = 80;

// Qt's own dialog, with Russian texts: the program loads no translation of Qt, and a
// native dialog could not be told to ask its replace question in Russian.
class ReportFileDialog final : public QFileDialog
{
public:
    explicit ReportFileDialog(QWidget *parent) : QFileDialog(parent)
    {
        setObjectName(QStringLiteral("ReportFileDialog"));
        setWindowTitle(QStringLiteral("Сохранить отчёт"));
        setOption(QFileDialog::DontUseNativeDialog);
        setOption(QFileDialog::DontConfirmOverwrite); // asked below, in Russian
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        setNameFilter(QStringLiteral("Документ PDF (*.pdf)"));
        setDefaultSuffix(QStringLiteral("pdf"));
        setLabelText(QFileDialog::LookIn, QStringLiteral("Папка:"));
        setLabelText(QFileDialog::FileName, QStringLiteral("Имя файла:"));
        setLabelText(QFileDialog::FileType, QStringLiteral("Тип файла:"));
        setLabelText(QFileDialog::Accept, QStringLiteral("Сохранить"));
        setLabelText(QFileDialog::Reject, QStringLiteral("Отмена"));
    }

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        const QFileInfo target(chosen.value(0));
        // A folder's name opens that folder, as Qt's dialog does; only a file is replaced.
        if (chosen.size() == 1 && target.exists() && !target.isDir()) {
            QMessageBox question(
                QMessageBox::Warning, QStringLiteral("Сохранить отчёт"),
                QStringLiteral("Файл «%1» уже есть.\nЗаменить его?").arg(target.fileName()),
                QMessageBox::NoButton, this);
            QPushButton *replace =
                question.addButton(QStringLiteral("Заменить"), QMessageBox::AcceptRole);
            question.setDefaultButton(
                question.addButton(QStringLiteral("Отмена"), QMessageBox::RejectRole));
            question.exec();
            if (question.clickedButton() != replace) return;
        }
        QFileDialog::accept();
    }
};
} // namespace

std::optional<QString> askPupilName(QWidget *parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("PupilNameDialog"));
    dialog.setWindowTitle(QStringLiteral("Сохранить отчёт"));
    auto *label = new QLabel(QStringLiteral("Имя и фамилия ученика:"), &dialog);
    auto *edit = new QLineEdit(&dialog);
    edit->setObjectName(QStringLiteral("PupilNameEdit"));
    edit->setMaxLength(LongestPupilName);
    edit->setMinimumWidth(260);
    label->setBuddy(edit);
    auto *buttons = new QDialogButtonBox(&dialog);
    buttons->addButton(QStringLiteral("Далее"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(label);
    layout->addWidget(edit);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return cleanedText(edit->text());
}

QString askReportPath(QWidget *parent, const QString &proposed)
{
    ReportFileDialog dialog(parent);
    const QFileInfo start(proposed);
    dialog.setDirectory(start.absolutePath());
    dialog.selectFile(start.fileName());
    if (dialog.exec() != QDialog::Accepted) return {};
    return dialog.selectedFiles().value(0);
}
