/*
 * Adds up the heights of the visible child controls; top and bottom margins count only under
 * AlignWithMargins, since otherwise the layout ignores them.
 */
#include "console/messagerie/HauteurRangees.h"

int32_t HauteurRangeesVisibles(const TWinControl& APanneau) {
  int32_t hauteur = 0;
  for (int32_t i = 0; i < APanneau.GetControlCount(); ++i) {
    const TControl& controle = *APanneau.GetControls(i);
    if (!controle.GetVisible()) continue;
    hauteur += controle.GetHeight();
    if (controle.GetAlignWithMargins())
      hauteur += controle.GetMargins().Top + controle.GetMargins().Bottom;
  }
  return hauteur;
}
