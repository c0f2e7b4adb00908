#pragma once

#include <cstdint>
#include <span>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"

// What the console's windows and controls share: the focus given without risk, the form a new
// dialog belongs to, a control scrolled into view, the minimal size of a container and a stack of
// aligned controls. Main thread.

// SetFocus when the control is shown, enabled, not focused, neither destroyed nor designed, and
// can take it (EInvalidOperation swallowed); whether it is focused afterwards.
bool FocaliserControle(TWinControl* AControl);
// The topmost visible modal form in front of the main form other than AExclue, else the main form
// (visible or not); without a main form window, the active form when it is such a form, else the
// visible main form, else null. The layer's forms, front to back, stand for the desktop's order.
TCustomForm* GetFicheParenteDialogue(TCustomForm* AExclue = nullptr);
// The owner of windows made on the fly: the dialog parent, else the application.
TComponent* GetProprietaireDialogue();
// Each scrolling parent up the visible chain scrolls the control, then itself, into view.
void RendreControleVisible(TControl* AControl);
// The size (X width, Y height) the container needs for its visible children: the aligned bands
// summed, the free children's far edges; with ASousConteneurs, its containers' own needs.
TPoint CalculerTailleMinimaleConteneur(TWinControl* AControl, bool ASousConteneurs);
// The same with the control's margins (when it aligns with them) and its padding.
TPoint TailleMinimaleExterieure(TWinControl* AControl, bool ASousConteneurs);
// Lays controls sharing one parent and one edge alignment one after the other in the given order,
// their tab orders following; the position after the last, 0 when nothing is laid.
int32_t EmpilerControlesAlignes(std::span<TControl* const> AControls);
