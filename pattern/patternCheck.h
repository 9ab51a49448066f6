// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Tarvelo developers

#pragma once

#include "pattern/drawing.h"
#include "pattern/patternKey.h"
#include "pattern/words.h"

#include <QList>
#include <QSize>
#include <QString>

// The check of the pupil's flat pattern against the key: the placement of the key that
// matches the drawing best (moved, turned by quarters, mirrored), every unit step judged,
// the errors named as a drafting teacher names them, a score and one verdict line.
namespace pattern
{

enum class StepMark : quint8 {
    Right,     // drawn as in the key
    Missing,   // in the key, not drawn (its kind is the key's)
    Extra,     // drawn, not in the key (its kind as drawn)
    WrongKind, // drawn where the key has a line of the other kind (its kind as drawn)
};

struct MarkedStep {
    Step step;
    StepMark mark = StepMark::Right;
    bool outsideGrid = false; // an extra step with an end beyond the board's grid
};

enum class ErrorKind : quint8 {
    NotThePattern,  // the drawing has little or nothing of the key
    MissingLine,    // a line of the key not drawn at all
    UnfinishedLine, // a line of the key drawn in part
    FoldAsContour,  // a fold line drawn as a contour line
    ContourAsFold,  // a contour line (outline or cut) drawn as a fold line
    WrongSize,      // a face drawn larger or smaller than in the key
    TabOnWrongWall, // a tab at the end of a wall that carries none
    ExtraLines,     // lines that the pattern does not have
    KindConflict,   // both kinds drawn on one place
    OutsideGrid,    // lines beyond the board's grid
    // Differences that still fold into the box of the drawing:
    TabMissing,      // a flap drawn without its tab, its edge closed
    TabShape,        // a tab drawn as a rectangle, not as the drawing's trapezoid
    FlapOnOtherWall, // a flap hinged on the other wall of its corner
    // The drawing is another variant's tray (variantCheck.h):
    OtherVariant,
};

// Whether an error of `kind` leaves a pattern that folds into the box of the drawing.
bool foldsAnyway(ErrorKind kind);

struct NamedError {
    ErrorKind kind;
    QString text;      // one Russian sentence, as a teacher says it
    QString helpPage;  // the help page and part that teaches it: "help12.htm#fold"
    QList<Step> steps; // the steps it is about, to show them
};

// How the key lies on the board: turned (0 to 3 quarters clockwise as seen on the board),
// then mirrored left to right if `mirrored`, then moved so that its corner lands on `shift`.
struct Placement {
    int quarterTurns = 0;
    bool mirrored = false;
    QPoint shift;
    QSize keyCells{BoxCells, BoxCells}; // the key's extent before it is turned

    QPoint place(QPoint keyNode) const;
};

struct PatternCheck {
    bool empty = true; // nothing on the board but, at most, lines of no length
    Placement placement;
    QList<MarkedStep> steps;  // the key's steps as placed, then the extra steps
    QList<Line> extraLines;   // oblique and faraway lines, extra as a whole
    QList<NamedError> errors; // in the order a teacher reads them
    int keySteps = 0;         // unit steps of the key
    int rightSteps = 0;
    int missingSteps = 0;
    int wrongKindSteps = 0;
    int extraSteps = 0; // extra unit steps, each oblique or faraway line counting one
    int score = 0;      // per cent: right steps less extra ones, of the key's steps
    QString verdict;

    bool isRight() const { return !empty && errors.isEmpty(); }
    // The pattern differs from the drawing only in ways that still fold into its box.
    bool foldsButDiffers() const;
};

// The verdict lines.
extern const QString VerdictRight;  // "Развёртка начерчена верно"
extern const QString VerdictErrors; // "Развёртка начерчена с ошибками: "
extern const QString VerdictNothing; // "На доске нет развёртки"
// "Развёртка складывается в коробочку, но отличается от чертежа"
extern const QString VerdictFoldsButDiffers;

// Each difference of a pattern that folds anyway costs this much of the score.
inline constexpr int DifferencePoints = 10;

// Checks `drawing` against the box's key on a board of gridCells x gridCells cells; steps
// beyond the grid never count as right.
// `key`: a variant's (trayVariant.h); the drawing's own tray unless told.
PatternCheck checkPattern(const Drawing &drawing, int gridCells = GridCells,
                          const AnswerKey &key = boxKey());
PatternCheck checkPattern(const QList<Line> &lines, int gridCells = GridCells,
                          const AnswerKey &key = boxKey());

// The checks this process has made so far, of any drawing: a drawing is checked once at the
// end of a lesson, and once more each time the check window opens.
int checksMade();

// Whether `check` is the check of `drawing`: the steps it judged as drawn are the drawing's.
bool isCheckOf(const PatternCheck &check, const Drawing &drawing);

// The check as the pupil may see it while still drawing: the drawn steps only, with no
// missing step in its picture nor in its errors, so that it gives no answer away.
PatternCheck withoutAnswer(PatternCheck check);

} // namespace pattern
