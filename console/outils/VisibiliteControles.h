#pragma once

#include "CommunProduits/Affichage/Plateforme/Controles.h"
#include "CommunProduits/Base/String.h"

// The structure spy's tests of what a control really shows, read from its window rather than
// from its properties. Main thread.

// The window of the control (its parent's for a windowless one) exists and is visible.
bool EstReellementVisible(const TControl* AControle);
// A windowed control whose window disagrees with Visible.
bool EstDesynchroniseVcl(const TControl* AControle);
// The client rectangle on the screen of a shown windowed control, a scrolling one's grown to the
// ranges of its visible bars; false, and empty, otherwise.
bool GetRectEcranVisible(const TWinControl* AControle, TRect& ARect);
// The same rectangle for a control whose window is known to show.
TRect RectEcranVisible(TWinControl& AControle);
// The same from its client rectangle on the screen, already known.
TRect RectEcranVisible(TWinControl& AControle, const TRect& ARectClient);
// Visible, yet its client rectangle on the screen leaves its parent's visible one.
bool EstHorsParent(const TControl* AControle);
// The same with the parent's GetRectEcranVisible already known, for its children in turn.
bool EstHorsRectParent(const TControl& AControle, const TRect& ARectParent);
// The same with the control's client rectangle on the screen known too.
bool EstHorsRectParent(const TControl& AControle, const TRect& ARectParent, const TRect& ARect);
// The client rectangle on the screen.
TRect RectEcranClient(const TControl& AControle);
// "TKzButton > TButton > ..." up to, without, the class named AClasseArret.
String TexteAscendanceClasse(const TObject& AObjet, StringView AClasseArret);
