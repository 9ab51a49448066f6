// Handlers of the letter-cell pages (steps 3 and 6). Pages being built.

#include "app/MainFormUnit.h"

void TMainForm::BindLetterPages() {}
void TMainForm::Step3CheckFrameExecute(QObject *) {}
void TMainForm::Step3ClearWord1Execute(QObject *) {}
void TMainForm::Step3ClearWord2Execute(QObject *) {}
void TMainForm::Step3ClearWord3Execute(QObject *) {}
void TMainForm::Step3ClickExecute(QObject *) {}
void TMainForm::Step3GoCharExecute(QObject *) {}
void TMainForm::Step3ClearFrameExecute(QObject *) { AnswerMask = 0; GoCharState = 0; }
void TMainForm::Step3KeyDownExecute(QObject *, quint16, Qt::KeyboardModifiers) {}
void TMainForm::Step6CheckFrameExecute(QObject *) {}
void TMainForm::Step6ClearWord1Execute(QObject *) {}
void TMainForm::Step6ClearWord2Execute(QObject *) {}
void TMainForm::Step6ClearWord3Execute(QObject *) {}
void TMainForm::Step6ClickExecute(QObject *) {}
void TMainForm::Step6GoCharExecute(QObject *) {}
void TMainForm::Step6ClearFrameExecute(QObject *) { AnswerMask = 0; GoCharState = 0; }
void TMainForm::Step6KeyDownExecute(QObject *, quint16, Qt::KeyboardModifiers) {}
