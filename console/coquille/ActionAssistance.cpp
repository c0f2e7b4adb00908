/*
 * Builds the help actions and opens their pages. A question keeps its address from construction,
 * and its Execute passes it to the desktop; an opening that does not succeed becomes an exception
 * carrying the address, the system error code and its message. The constructors only store what
 * the getters give back.
 */
#include "console/coquille/ActionAssistance.h"

#include <cerrno>

#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"

KZ_CHAINE_RESSOURCE(ActionAssistance, LancementImpossible,
                    u"Impossible de lancer %0:s (%1:d - %2:s).");

TActionAssistance::TActionAssistance(StringView ACaption, TypeCodeChar AImgAssistance,
                                     TypeLookBouton ALookBouton)
    : FCaption(ACaption), FImgAssistance(AImgAssistance), FLookBouton(ALookBouton) {}

// The look is fixed here. The second caption is assigned in the body, since a delegating
// constructor cannot initialise members itself; the other constructor leaves it empty.
TActionAssistance::TActionAssistance(StringView ACaption, StringView ACaptionBis,
                                     TypeCodeChar AImgAssistance)
    : TActionAssistance(ACaption, AImgAssistance, lbStdRoundRectAvecLabelDessous) {
  FCaptionBis = ACaptionBis;
}

TActionAssistance::~TActionAssistance() = default;

TActionQuestion::TActionQuestion(StringView ACaption, TypeCodeChar AImgAssistance,
                                 TypeLookBouton ALookBouton, StringView AUrl)
    : TActionAssistance(ACaption, AImgAssistance, ALookBouton), FUrl(AUrl) {}

void OuvrirPageAssistance(StringView AUrl) {
  // Cleared first so that an error left by an earlier call is not reported as the reason for this
  // one.
  errno = 0;
  if (OuvrirDansBureau(AUrl)) return;
  // An address the desktop's rule refuses sets no error: it names nothing to open.
  const uint32_t code = CodeErreurDepuisErrno(errno != 0 ? errno : ENOENT);
  throw Exception(Format(ChargerChaine(ActionAssistance_RS_LancementImpossible),
                         {String(AUrl), code, MessageErreurSysteme(code)}));
}

void TActionQuestion::Execute() { OuvrirPageAssistance(FUrl); }

TActionFooter::TActionFooter(StringView ACaption, TypeCodeChar AImgAssistance,
                             TypeLookBouton ALookBouton, TypeCtrlFooter ACtrlFooter)
    : TActionAssistance(ACaption, AImgAssistance, ALookBouton), FCtrlFooter(ACtrlFooter) {}
