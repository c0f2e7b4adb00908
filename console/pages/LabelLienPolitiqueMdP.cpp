/*
 * Shows a hyperlink label whose address is built once, at construction, from the application's
 * information and a language code. A click passes that address to the desktop and raises an
 * exception with the system's error when it cannot be opened.
 */
#include "console/pages/LabelLienPolitiqueMdP.h"

#include <cerrno>

#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

KZ_CHAINE_RESSOURCE(LabelLienPolitiqueMdP, Caption,
                    u"Comment renforcer la sécurité de mon compte ?");
// Resource text that goes into the address and is not displayed, so changing it changes the page
// requested.
KZ_CHAINE_RESSOURCE(LabelLienPolitiqueMdP, Langue, u"fr");
KZ_CHAINE_RESSOURCE(LabelLienPolitiqueMdP, LancementImpossible,
                    u"Impossible de lancer %0:s (%1:d - %2:s).");

TLabelLienPolitiqueMdP::TLabelLienPolitiqueMdP(TCleComposant ACle, TComponent* AOwner,
                                               IInformationApplication& AInformationApplication)
    : TKzLabel(ACle, AOwner),
      FLien(ConstruireLienDocumentation(AInformationApplication, u"comment-renforcer-securite",
                                        ChargerChaine(LabelLienPolitiqueMdP_RS_Langue),
                                        u"clientlourd")) {
  SetLblStyle(lHyperText);
  SetAutoSize(true);
  Layout = tlCenter;
  SetCaption(ChargerChaine(LabelLienPolitiqueMdP_RS_Caption));
}

void TLabelLienPolitiqueMdP::Click() {
  TKzLabel::Click();
  // Cleared so that an error left by an earlier call is not reported as the reason for this
  // failure.
  errno = 0;
  if (OuvrirDansBureau(FLien, u"open")) return;
  // An address the desktop's rule refuses sets no error: it names nothing to open.
  const uint32_t code = CodeErreurDepuisErrno(errno != 0 ? errno : ENOENT);
  throw Exception(Format(ChargerChaine(LabelLienPolitiqueMdP_RS_LancementImpossible),
                         {FLien, code, MessageErreurSysteme(code)}));
}
