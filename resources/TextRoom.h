#pragma once

#include "DialogTemplate.h"

#include <QStringList>

class QWidget;

// The width, in pixels, that the widget of a control needs to show every one of its texts whole in
// its own font and style: the text of a label, button, radio button, check box or group caption plus
// the room the style puts around it (indicator, frame, margins), or the widest of the texts an edit
// box is to show plus its frame, margins and cursor. 0 for controls without text (icon buttons,
// sliders, lines, lists, tabs). texts: what the control shows besides its template text (a value box's
// widest values, a label's text set at run time).
int TextRoomNeeded(const QWidget* pWidget, const DialogControl& control, const QStringList& texts);
