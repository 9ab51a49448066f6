// Handlers of the choice pages (steps 1, 2, 4, 5, 8, 9 and 10). Pages being built.

#include "app/MainFormUnit.h"

void TMainForm::BindChoicePages() {}
void TMainForm::Step1CheckFrameExecute(QObject *) {}
void TMainForm::Step1Click1Execute(QObject *) {}
void TMainForm::Step1Click2Execute(QObject *) {}
void TMainForm::Step1Click3Execute(QObject *) {}
void TMainForm::Step2CheckFrameExecute(QObject *) {}
void TMainForm::Step2Click1Execute(QObject *) {}
void TMainForm::Step2Click2Execute(QObject *) {}
void TMainForm::Step2Click3Execute(QObject *) {}
void TMainForm::Step4CheckFrameExecute(QObject *) {}
void TMainForm::Step4ClickExecute(QObject *) {}
void TMainForm::Step5CheckFrameExecute(QObject *) {}
void TMainForm::Step5ClickExecute(QObject *) {}
void TMainForm::Step8CheckFrameExecute(QObject *) {}
void TMainForm::Step8ClickExecute(QObject *) {}
void TMainForm::Step9CheckFrameExecute(QObject *) {}
void TMainForm::Step9ClickExecute(QObject *) {}
void TMainForm::StepACheckFrameExecute(QObject *) {}
void TMainForm::StepAClickExecute(QObject *) {}
void TMainForm::Step1ClearFrameExecute(QObject *) { AnswerMask = 0; }
void TMainForm::Step2ClearFrameExecute(QObject *) { AnswerMask = 0; }
void TMainForm::Step4ClearFrameExecute(QObject *) { AnswerMask = 0; }
void TMainForm::Step5ClearFrameExecute(QObject *) { AnswerMask = 0; }
void TMainForm::Step8ClearFrameExecute(QObject *) { AnswerMask = 0; }
void TMainForm::Step9ClearFrameExecute(QObject *) { AnswerMask = 0; }
void TMainForm::StepAClearFrameExecute(QObject *) { AnswerMask = 0; }
