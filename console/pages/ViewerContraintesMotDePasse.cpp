#include "console/pages/ViewerContraintesMotDePasse.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"

KZ_CHAINE_RESSOURCE(ViewerContraintesMotDePasse, Entete, u"Le mot de passe doit :");
KZ_CHAINE_RESSOURCE(ViewerContraintesMotDePasse, Taille, u"contenir au moins %d caractères");
KZ_CHAINE_RESSOURCE(ViewerContraintesMotDePasse, Chiffre,
                    u"contenir au moins un caractère numérique");
KZ_CHAINE_RESSOURCE(ViewerContraintesMotDePasse, Lettre, u"contenir au moins une lettre");
KZ_CHAINE_RESSOURCE(ViewerContraintesMotDePasse, Special,
                    u"contenir au moins un caractère spécial \r\n(ni lettre, ni chiffre)");
KZ_CHAINE_RESSOURCE(ViewerContraintesMotDePasse, MajMin,
                    u"mélanger des minuscules et des majuscules");
KZ_CHAINE_RESSOURCE(ViewerContraintesMotDePasse, Login,
                    u"être différent du nom et de l'identifiant");
KZ_CHAINE_RESSOURCE(ViewerContraintesMotDePasse, NouveauMDP,
                    u"être différent du mot de passe actuel");

namespace {

// The views' forced height limit: none in practice.
constexpr int32_t kHauteurMaxContraintes = 65535;

String TexteLigneContrainte(TLigneAAfficher ALigne, int32_t ATailleMinMotDePasse) {
  switch (ALigne) {
    case TLigneAAfficher::Taille:
      return Format(ChargerChaine(ViewerContraintesMotDePasse_RS_Taille), {ATailleMinMotDePasse});
    case TLigneAAfficher::Chiffre:
      return ChargerChaine(ViewerContraintesMotDePasse_RS_Chiffre);
    case TLigneAAfficher::Lettre:
      return ChargerChaine(ViewerContraintesMotDePasse_RS_Lettre);
    case TLigneAAfficher::Special:
      return ChargerChaine(ViewerContraintesMotDePasse_RS_Special);
    case TLigneAAfficher::MajMin:
      return ChargerChaine(ViewerContraintesMotDePasse_RS_MajMin);
    case TLigneAAfficher::Login:
      return ChargerChaine(ViewerContraintesMotDePasse_RS_Login);
    case TLigneAAfficher::NouveauMDP:
      return ChargerChaine(ViewerContraintesMotDePasse_RS_NouveauMDP);
  }
  return {};
}

}  // namespace

String HtmlContraintes(int32_t ATailleMinMotDePasse, const TLignesAAfficher& ALignes,
                       bool AAvecCoches) {
  String html =
      Format(u"<div>%s</div>", {ChargerChaine(ViewerContraintesMotDePasse_RS_Entete)}) + u"<table>";
  // The map's order is the display order.
  for (const auto& [ligne, respectee] : ALignes) {
    if (AAvecCoches)
      html += u"<tr><td style=\"vertical-align: top;\">" +
              Format(u"<img style=\"margin-left: 3px; margin-right: 3px;\" resourceid=\"%s\"/>",
                     {respectee ? u"CocheVerte" : u"CocheCroixRouge"}) +
              u"</td><td>";
    else
      html += u"<tr><td style=\"width: 22px;\"></td><td>";
    html += TexteLigneContrainte(ligne, ATailleMinMotDePasse) + u"</td></tr>";
  }
  return html + u"</table>";
}

void AfficherContraintes(TViewerContraintesMDP& AViewer, int32_t ATailleMinMotDePasse,
                         const TLignesAAfficher& ALignes, bool AAvecCoches) {
  AViewer.FixerTailleMax(AViewer.GetParent() ? AViewer.GetParent()->GetWidth() : 0,
                         kHauteurMaxContraintes);
  AViewer.SetHtml(HtmlContraintes(ATailleMinMotDePasse, ALignes, AAvecCoches));
}
