/*
 * Gives a form a menu band in the non-client area, just above its client rectangle.
 * MessageBandeMenu reserves the height, paints, answers hit tests and follows the mouse, while
 * ToucheBandeMenu and CaractereDialogue bring in the keyboard. Mouse and keyboard both end in
 * OuvrirBandeMenu, which runs the drop-downs and posts the chosen command; it returns as
 * WM_COMMAND and clicks the item. Painting, hit testing and opening all take their layout from
 * ElementsBandeMenu, so they agree on where an item is. The open item and the hot item are shared
 * by all forms.
 */
#include "CommunProduits/Affichage/Plateforme/BandeMenu.h"

#include <algorithm>
#include <utility>

#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Plateforme/Boutons.h"
#include "CommunProduits/Affichage/Plateforme/DessinMenus.h"
#include "CommunProduits/Affichage/Plateforme/Images.h"
#include "CommunProduits/Affichage/Plateforme/MenusSurgissants.h"
#include "CommunProduits/Affichage/Plateforme/Themes.h"

namespace {

// The item whose drop-down is open, drawn selected; one at a time in the application.
TCustomForm* GFicheOuverte = nullptr;
// Only compared or tested for null here, never dereferenced.
TMenuItem* GElementOuvert = nullptr;
// Alt went down and no other key since.
bool GAltSeul = false;

// The item under the pointer, drawn hot while no drop-down is open: by window and command, which
// are never reused, so that a freed form or item leaves nothing dangling. An input filter watches
// the pointer leave the band while an item is hot.
struct TSurvol {
  HWND Fenetre = 0;
  uint16_t Commande = 0;
  // Number given by AjouterFiltreEntrees; negative while no filter is installed.
  int32_t Filtre = -1;
} GSurvol;

int32_t HauteurBande(TCustomForm& AFiche) {
  if (!AFiche.Menu) return 0;
  return StyleServices().GetElementSize(tmMenuBarItemNormal, AFiche.GetCurrentPPI()).cy;
}

TRect RectangleBande(TCustomForm& AFiche) {
  const TRect client = AFiche.RectangleClientFenetre();
  // In window coordinates. The band never exceeds the room above the client area: with a height of
  // 20 and a client top at 50 it spans 30 to 50, and with a client top at 0 it is empty.
  const int32_t hauteur = std::min(HauteurBande(AFiche), client.Top);
  return {client.Left, client.Top - hauteur, client.Right, client.Top};
}

void RedessinerBande(TCustomForm& AFiche) {
  // RDW_FRAME is needed because the band lies in the frame, outside the client area. The handle is
  // tested first so that a redraw does not create the window.
  if (AFiche.HandleAllocated())
    RedrawWindow(AFiche.GetHandle(), nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
}

void RedessinerBande(HWND AFenetre) {
  if (auto* fiche = dynamic_cast<TCustomForm*>(FindControl(AFenetre))) RedessinerBande(*fiche);
}

void Survoler(HWND AFenetre, uint16_t ACommande) {
  // No command means nothing is hot, whatever the window, so both fields are zero together.
  if (ACommande == 0) AFenetre = 0;
  if (AFenetre == GSurvol.Fenetre && ACommande == GSurvol.Commande) return;
  // The new state is stored before any redraw, because RedessinerBande paints at once and
  // PeindreBande reads GSurvol.
  const HWND ancienne = std::exchange(GSurvol.Fenetre, AFenetre);
  GSurvol.Commande = ACommande;
  if (AFenetre && GSurvol.Filtre < 0) {
    GSurvol.Filtre = Application()->AjouterFiltreEntrees([](TMsg& AMessage) {
      const bool surBande = AMessage.message == WM_NCMOUSEMOVE &&
                            AMessage.hwnd == GSurvol.Fenetre && AMessage.wParam == HTMENU;
      if (!surBande && (AMessage.message == WM_MOUSEMOVE || AMessage.message == WM_NCMOUSEMOVE))
        Survoler(0, 0);
      return false;
    });
  } else if (!AFenetre && GSurvol.Filtre >= 0) {
    // May run from inside the filter itself, through its Survoler(0, 0). The number is reset
    // before the removal, so the state already says that no filter is installed.
    Application()->RetirerFiltreEntrees(std::exchange(GSurvol.Filtre, -1));
  }
  // Moving between two items of one band repaints it once, by the next line; moving to another
  // form's band repaints both.
  if (ancienne && ancienne != AFenetre) RedessinerBande(ancienne);
  if (AFenetre) RedessinerBande(AFenetre);
}

void PeindreBande(TCustomForm& AFiche, TCanvas& ACanvas) {
  const TRect bande = RectangleBande(AFiche);
  if (bande.Height() <= 0) return;
  ACanvas.GetBrush()->SetStyle(bsSolid);
  ACanvas.GetBrush()->SetColor(clMenuBar);
  ACanvas.FillRect(bande);
  for (const auto& [element, rectangle] : ElementsBandeMenu(AFiche)) {
    // Selected marks the open item. Hot is given only while no drop-down is open in any form, and
    // needs both the window and the command to match.
    TOwnerDrawState etat = EtatElementMenu(*element);
    if (element == GElementOuvert) etat |= odSelected;
    if (!GElementOuvert && AFiche.GetHandle() == GSurvol.Fenetre &&
        element->GetCommand() == GSurvol.Commande)
      etat |= odHotLight;
    if (!AFiche.GetActive()) etat |= odInactive;
    DessinerElementMenu(*element, ACanvas, rectangle, etat, AFiche.GetCurrentPPI(), true);
  }
}

TMenuItem* ElementSous(TCustomForm& AFiche, TPoint APointFenetre) {
  for (const auto& [element, rectangle] : ElementsBandeMenu(AFiche))
    if (PtInRect(rectangle, APointFenetre)) return element;
  // The part of the band to the right of the last item belongs to no item.
  return nullptr;
}

// The form's point of a screen point, in window coordinates.
TPoint PointFenetre(TCustomForm& AFiche, TPoint AEcran) {
  // With a client area starting at (4, 50) in the window, a point at client (10, -5) becomes (14,
  // 45), which is above the client area and so can fall in the band.
  const TPoint client = AFiche.ScreenToClient(AEcran);
  const TPoint origine = AFiche.RectangleClientFenetre().TopLeft();
  return {client.X + origine.X, client.Y + origine.Y};
}

}  // namespace

std::vector<std::pair<TMenuItem*, TRect>> ElementsBandeMenu(TCustomForm& AFiche) {
  std::vector<std::pair<TMenuItem*, TRect>> elements;
  const TRect bande = RectangleBande(AFiche);
  if (bande.Height() <= 0) return elements;
  // A one-pixel bitmap lends its canvas for measuring, so the layout can be computed outside
  // painting.
  TBitmap mesure;
  mesure.SetSize(1, 1);
  int32_t x = bande.Left;
  // Menu needs no test: without one HauteurBande gives 0 and the function has already returned.
  TMenuItem& racine = *AFiche.Menu->GetItems();
  for (int32_t i = 0; i < racine.GetCount(); ++i) {
    TMenuItem* element = racine.GetItems(i);
    if (!element->Visible) continue;
    const TSize taille =
        MesurerElementMenu(*element, *mesure.GetCanvas(), AFiche.GetCurrentPPI(), true);
    elements.emplace_back(element, TRect{x, bande.Top, x + taille.cx, bande.Bottom});
    x += taille.cx;
  }
  return elements;
}

void OuvrirBandeMenu(TCustomForm& AFiche, TMenuItem* AElement, bool AParClavier) {
  const HWND fenetre = AFiche.GetHandle();
  // Clears the open item on every way out, then repaints the band without its selection. The form
  // may have been destroyed while a drop-down ran, so its reference is used only if the window
  // still exists.
  struct Fin {
    TCustomForm& Fiche;
    HWND Fenetre;
    ~Fin() {
      GFicheOuverte = nullptr;
      GElementOuvert = nullptr;
      if (IsWindow(Fenetre)) RedessinerBande(Fiche);
    }
  } fin{AFiche, fenetre};
  Survoler(0, 0);
  // Each turn opens one item; Left and Right lead to another turn with a neighbour. The window and
  // the menu are checked again because the previous drop-down may have removed them.
  while (AElement && IsWindow(fenetre) && AFiche.Menu) {
    GFicheOuverte = &AFiche;
    GElementOuvert = AElement;
    RedessinerBande(AFiche);
    const std::vector<std::pair<TMenuItem*, TRect>> elements = ElementsBandeMenu(AFiche);
    const auto place =
        std::find_if(elements.begin(), elements.end(),
                     [AElement](const auto& APaire) { return APaire.first == AElement; });
    // The item is not in the visible layout, so there is no place to open it from.
    if (place == elements.end()) return;
    // An item without a drop-down acts as a button: its command is posted if it is enabled, and
    // nothing opens.
    if (AElement->GetCount() == 0) {
      if (AElement->Enabled) PostMessage(fenetre, WM_COMMAND, AElement->GetCommand(), 0);
      return;
    }
    // The layout is in window coordinates while ClientToScreen expects client ones, hence the
    // subtraction of the client origin.
    const TPoint origine = AFiche.RectangleClientFenetre().TopLeft();
    const TPoint coin =
        AFiche.ClientToScreen({place->second.Left - origine.X, place->second.Bottom - origine.Y});
    const TFinMenuSurgissant resultat =
        ExecuterMenuSurgissant(*AElement, coin, paLeft, true, AParClavier);
    if (resultat.Commande) {
      // Posted rather than clicked here, so the item's code runs after this function has returned
      // and the open state is cleared.
      PostMessage(fenetre, WM_COMMAND, resultat.Commande, 0);
      return;
    }
    // A zero Voisin means the drop-down closed without a move to a neighbour.
    if (!resultat.Voisin || !IsWindow(fenetre)) return;
    AParClavier = true;
    // The next item with a drop-down that way: Left and Right never click an item.
    const auto rang = static_cast<ptrdiff_t>(place - elements.begin());
    const auto nombre = static_cast<ptrdiff_t>(elements.size());
    AElement = nullptr;
    // The search wraps at both ends. With 4 items, rank 0 and Voisin -1, the first step gives -1,
    // then 3 once made positive: the last item. It stops before coming back to the starting item;
    // if no other qualifies, AElement stays null and the outer loop ends.
    for (ptrdiff_t pas = 1; pas < nombre && !AElement; ++pas) {
      TMenuItem* voisin =
          elements[((rang + pas * resultat.Voisin) % nombre + nombre) % nombre].first;
      if (voisin->GetCount() > 0 && voisin->Enabled) AElement = voisin;
    }
  }
}

void MessageBandeMenu(TCustomForm& AFiche, TMessage& AMessage) {
  if (!AFiche.Menu) return;
  switch (AMessage.Msg) {
    case WM_NCCALCSIZE:
      // Lowering the top of the client rectangle makes the room that RectangleBande later finds
      // above it.
      reinterpret_cast<TRect*>(AMessage.LParam)->Top += HauteurBande(AFiche);
      break;
    case WM_NCPAINT:
      PeindreBande(AFiche, *reinterpret_cast<HDC>(AMessage.WParam));
      break;
    case WM_NCHITTEST: {
      const TPoint ecran{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
      // Outside the band the result already in the message is kept.
      if (PtInRect(RectangleBande(AFiche), PointFenetre(AFiche, ecran))) AMessage.Result = HTMENU;
      break;
    }
    case WM_NCMOUSEMOVE: {
      const TPoint ecran{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
      TMenuItem* element =
          AMessage.WParam == HTMENU ? ElementSous(AFiche, PointFenetre(AFiche, ecran)) : nullptr;
      // Command 0, sent when the pointer is on no item, clears the hot item.
      Survoler(AFiche.GetHandle(), element ? element->GetCommand() : 0);
      break;
    }
    case WM_NCLBUTTONDOWN:
      if (AMessage.WParam == HTMENU) {
        const TPoint ecran{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
        if (TMenuItem* element = ElementSous(AFiche, PointFenetre(AFiche, ecran)))
          OuvrirBandeMenu(AFiche, element, false);
      }
      break;
    case WM_DPICHANGED:
    case CM_STYLECHANGED:
      // The band's height at the new dpi or in the new theme.
      if (AFiche.HandleAllocated())
        SetWindowPos(AFiche.GetHandle(), 0, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
      break;
    // Receives the commands posted by OuvrirBandeMenu; the low word is the item's command, and an
    // unknown one is ignored.
    case WM_COMMAND:
      if (TMenuItem* element =
              AFiche.Menu->FindItemCommand(static_cast<uint16_t>(AMessage.WParam & 0xFFFF)))
        element->Click();
      break;
    default:
      break;
  }
}

void SortieBandeMenu(TWinControl& AControle) {
  // Drops the hot state and its input filter when this control's window holds it. The handle is
  // tested first so that asking for it does not create a window.
  if (AControle.HandleAllocated() && AControle.GetHandle() == GSurvol.Fenetre) Survoler(0, 0);
}

// Opens the first item when Alt is pressed and released with no other key between. Returns true
// only when it opened the band.
bool ToucheBandeMenu(TWinControl& AControle, const TMsg& AMessage) {
  const bool enfoncee = AMessage.message == WM_KEYDOWN || AMessage.message == WM_SYSKEYDOWN;
  if (AMessage.wParam != VK_MENU) {
    if (enfoncee) GAltSeul = false;
    return false;
  }
  if (enfoncee) {
    // Bit 30 is set when the key was already down. A first press sets the flag; a repeat leaves it
    // as it was, so Alt, another key, then an Alt repeat still gives false.
    GAltSeul = (AMessage.lParam & (1LL << 30)) == 0 || GAltSeul;  // not ended by a repeat
    return false;
  }
  if (!GAltSeul) return false;
  GAltSeul = false;
  TCustomForm* fiche = GetParentForm(&AControle);
  if (!fiche || !fiche->Menu) return false;
  const std::vector<std::pair<TMenuItem*, TRect>> elements = ElementsBandeMenu(*fiche);
  if (elements.empty()) return false;
  OuvrirBandeMenu(*fiche, elements.front().first, true);
  return true;
}

// Offers a character to the form, then to the band's accelerators. With Alt it always goes on; a
// plain character does so only if the control does not ask for characters itself. True means it
// was used.
bool CaractereDialogue(TWinControl& AControle, const TMsg& AMessage) {
  const bool systeme = AMessage.message == WM_SYSCHAR;
  if (!systeme && (AMessage.message != WM_CHAR ||
                   (AControle.Perform(WM_GETDLGCODE) & (DLGC_WANTCHARS | DLGC_WANTALLKEYS))))
    return false;
  TCustomForm* fiche = GetParentForm(&AControle);
  if (!fiche) return false;
  // The form's controls come before the band: a nonzero answer ends the search.
  if (fiche->Perform(CM_DIALOGCHAR, AMessage.wParam, AMessage.lParam) != 0) return true;
  // The band's letters work only with Alt.
  if (!systeme || !fiche->Menu) return false;
  const auto caractere = static_cast<char16_t>(AMessage.wParam);
  for (const auto& [element, rectangle] : ElementsBandeMenu(*fiche))
    if (element->Enabled && IsAccel(caractere, LegendeMenu(*element))) {
      // The first enabled match in band order wins. The function returns at once, since the form
      // may be gone after the menu has run.
      OuvrirBandeMenu(*fiche, element, true);
      return true;
    }
  return false;
}
