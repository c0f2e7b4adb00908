// The host's keyboard shortcuts and its wheel.
#include "CommunProduits/Affichage/Listes/BoutonImageListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"

void TKzCustomSkinListe::TraiterRaccourcis(uint16_t& AKey, TShiftState AShift) {
  if (!(AShift & ssCtrl)) return;
  const bool zoomPermis = !FVeskListe->EnEdition();
  switch (AKey) {
    case u'A':
      if (!FModeTableur) return;
      FVeskListe->SelectionnerTout();
      break;
    case u'C':
      CopierPressePapiers(!(AShift & ssShift));
      break;
    case u'F':
      if (!GetAvecBouton(bRecherche) || !GetBoutonInterne(bRecherche)->GetEnabled() ||
          RechercheActive())
        return;
      AfficherRecherche();
      break;
    case u'0':
    case VK_NUMPAD0:
      if (!zoomPermis) return;
      FVeskListe->ReinitialiserZoom(true);
      break;
    case VK_ADD:
    case VK_SUBTRACT:
      if (!zoomPermis) return;
      FVeskListe->Zoomer(AKey == VK_ADD ? 1 : -1);
      break;
    default:
      return;
  }
  AKey = 0;
}

void TKzCustomSkinListe::WndProc(TMessage& AMessage) {
  if (FVeskListe && !EnDestruction() && TraiterSourisTableur(AMessage)) return;
  // The wheel over a part of the panel that leaves it to the panel: the grid turns. What the
  // grid itself left (over it, or while relayed) goes on to the panel's parent.
  if (AMessage.Msg == WM_MOUSEWHEEL && FVeskListe && !FRouletteRelayee && !EnDestruction()) {
    const TPoint ecran{GET_X_LPARAM(AMessage.LParam), GET_Y_LPARAM(AMessage.LParam)};
    if (PtInRect(GetClientRect(), ScreenToClient(ecran)) &&
        !PtInRect(FVeskListe->GetClientRect(), FVeskListe->ScreenToClient(ecran))) {
      FRouletteRelayee = true;
      try {
        AMessage.Result = FVeskListe->Perform(AMessage.Msg, AMessage.WParam, AMessage.LParam);
      } catch (...) {
        FRouletteRelayee = false;
        throw;
      }
      FRouletteRelayee = false;
      return;
    }
  }
  TImplemente::WndProc(AMessage);
}
