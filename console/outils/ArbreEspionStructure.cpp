#include "console/outils/ArbreEspionStructure.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Noyau/CompteFenetres.h"
#include "CommunProduits/Affichage/Plateforme/CompteursRessources.h"
#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "CommunProduits/Affichage/Widgets/PanneauTitre.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Plateforme/Acces.h"
#include "CommunProduits/Plateforme/MagasinCles.h"
#include "console/outils/VisibiliteControles.h"

namespace {

constexpr StringView kCleQuotas = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Windows";

int32_t LireQuota(StringView ANom) {
  TValeurCles valeur;
  if (TMagasinCles::LireValeur(TypeRucheCles::HKLM, kCleQuotas, ANom, valeur) != 0 ||
      valeur.Type != TypeValeurCles::REG_DWORD)
    return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(valeur.Nombre));
}

struct TypeStatistiques {
  int32_t Total = 0;
  int32_t NiveauMax = 0;
};

// The subtree's figures, the levels counted down from the node's own: only the nodes with
// descendants are read back and written.
TypeStatistiques StatistiquesNoeud(TKzTreeviewListe& AArbre, uint32_t ANumero, int32_t ANiveau) {
  TypeStatistiques statistiques{0, ANiveau};
  for (const uint32_t fils : AArbre.GetFils(ANumero)) {
    if (fils == 0) continue;
    const TypeStatistiques sous = StatistiquesNoeud(AArbre, fils, ANiveau + 1);
    statistiques.Total += 1 + sous.Total;
    statistiques.NiveauMax = std::max(statistiques.NiveauMax, sous.NiveauMax);
  }
  if (statistiques.Total > 0) {
    TypeTreeNode noeud = AArbre.Noeud(ANumero);
    noeud.Caption +=
        Format(u" [ %d - %d/%d ]", {statistiques.Total, ANiveau, statistiques.NiveauMax});
    noeud.Numeros.Vider();
    for (const int32_t valeur : {statistiques.Total, ANiveau, statistiques.NiveauMax})
      noeud.Numeros.Ajouter(static_cast<uint32_t>(valeur));
    AArbre.ModifierNoeud(ANumero, noeud);
  }
  return statistiques;
}

void ExporterNoeud(const TKzTreeviewListe& AArbre, uint32_t ANumero, int32_t ANiveauBase,
                   String& ATexte) {
  const TypeTreeNode noeud = AArbre.Noeud(ANumero);
  ATexte += String(static_cast<size_t>(4 * std::max(0, noeud.Level - ANiveauBase)), u' ') +
            noeud.Caption + u"\r\n";
  for (const uint32_t fils : AArbre.GetFils(ANumero))
    if (fils != 0) ExporterNoeud(AArbre, fils, ANiveauBase, ATexte);
}

// ARectParent: the parent's visible rectangle, null when it has none. Each control's rectangle
// is taken once for all its children.
uint32_t AjouterNoeudSousParent(TKzTreeviewListe& AArbre, uint32_t APere, TControl& AControle,
                                const TRect* ARectParent, bool AInvisibles,
                                const TypeNoterNoeud& ANoter) {
  const bool visible = EstReellementVisible(&AControle);
  if (!AInvisibles && !visible) return 0;
  const bool horsParent = visible && ARectParent && EstHorsRectParent(AControle, *ARectParent);
  const uint32_t numero = AArbre.AjouterNoeud(APere, NoeudControle(AControle, visible, horsParent));
  if (ANoter) ANoter(AControle, numero);
  auto* fenetre = dynamic_cast<TWinControl*>(&AControle);
  if (!fenetre || fenetre->GetControlCount() == 0) return numero;
  TRect rect;
  const TRect* rectFenetre = GetRectEcranVisible(fenetre, rect) ? &rect : nullptr;
  for (int32_t i = 0; i < fenetre->GetControlCount(); ++i)
    AjouterNoeudSousParent(AArbre, numero, *fenetre->GetControls(i), rectFenetre, AInvisibles,
                           ANoter);
  return numero;
}

}  // namespace

bool EstSeulEnfantAlClient(const TControl* AControle) {
  const auto* fenetre = dynamic_cast<const TWinControl*>(AControle);
  return fenetre && fenetre->GetControlCount() == 1 &&
         fenetre->GetControls(0)->GetAlign() == alClient;
}

bool EstDelegueSansPlacement(const TControl* AControle) {
  const auto* panneau =
      AControle ? dynamic_cast<const TKzCustomPanelTitre*>(AControle->GetParent()) : nullptr;
  // The panel's own icon and expansion button are placed by it too.
  return panneau && !panneau->ContientControle(AControle) && panneau->GetIcone() != AControle &&
         panneau->GetBoutonExpansion() != AControle;
}

String NomOuSansNom(const TControl* AControle) {
  return AControle && !AControle->GetName().empty() ? AControle->GetName() : String(kSansNom);
}

TypeTreeNode NoeudControle(TControl& AControle) {
  const bool visible = EstReellementVisible(&AControle);
  return NoeudControle(AControle, visible, visible && EstHorsParent(&AControle));
}

TypeTreeNode NoeudControle(TControl& AControle, bool AReellementVisible, bool AHorsParent) {
  TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(
      NomOuSansNom(&AControle) + u": " + AControle.ClassName(), &AControle);
  const bool visible = AReellementVisible;
  bool signale = false;
  auto prefixer = [&](StringView APrefixe) { noeud.Caption = String(APrefixe) + noeud.Caption; };
  if (visible && AHorsParent) {
    prefixer(u"MASQUE - ");
    noeud.LeftImageIndex.Ajouter(kImageMasque);
    noeud.FontColor = GetCouleurRouge(false);
    signale = true;
  } else if (visible && EstDelegueSansPlacement(&AControle)) {
    prefixer(u"DELEGATE - ");
    noeud.LeftImageIndex.Ajouter(kImageDelegue);
    noeud.FontColor = GetCouleurRouge(false);
    signale = true;
  }
  // Forms and frames are windowed: the other controls are spared the casts.
  auto* fenetre = dynamic_cast<TWinControl*>(&AControle);
  if (visible && fenetre &&
      (dynamic_cast<TCustomForm*>(fenetre) || dynamic_cast<TKzCustomFrame*>(fenetre))) {
    noeud.FontStyles = fsBold | fsUnderline;
    noeud.FontColor = GetCouleurVerte(false);
    noeud.LeftImageIndex.Ajouter(kImageFicheOuCadre);
  } else if (visible && !AControle.GetEnabled() && !signale) {
    noeud.FontColor = GetCouleurTexte(false);
  }
  if (!visible) {
    prefixer(u"INVISIBLE - ");
    noeud.FontColor = GetCouleurRouge(false);
  }
  if (!fenetre) return noeud;
  if (EstDesynchroniseVcl(fenetre)) noeud.FontColor = GetCouleurRouge(false);
  if (EstSeulEnfantAlClient(fenetre)) noeud.LeftImageIndex.Ajouter(kImageSeulEnfantAlClient);
  noeud.ActionDrop = TypeActionDrop{adDropIn};
  return noeud;
}

uint32_t AjouterNoeudControle(TKzTreeviewListe& AArbre, uint32_t APere, TControl& AControle,
                              bool AInvisibles, const TypeNoterNoeud& ANoter) {
  TRect rectParent;
  const bool parentVisible = GetRectEcranVisible(AControle.GetParent(), rectParent);
  return AjouterNoeudSousParent(AArbre, APere, AControle, parentVisible ? &rectParent : nullptr,
                                AInvisibles, ANoter);
}

void AjouterStatistiquesSousArbre(TKzTreeviewListe& AArbre, uint32_t ANumero) {
  if (ANumero != 0) StatistiquesNoeud(AArbre, ANumero, AArbre.Noeud(ANumero).Level);
}

std::vector<uint32_t> NoeudsAnomalies(const TKzTreeviewListe& AArbre) {
  std::vector<uint32_t> numeros;
  for (const uint32_t numero : AArbre.GetNumeros()) {
    const TypeTreeNode noeud = AArbre.Noeud(numero);
    const TypeListe<int32_t>& images = noeud.LeftImageIndex;
    if (images.Nombre > 0 && !(images.Nombre == 1 && images.GetItem(0) == kImageFicheOuCadre))
      numeros.push_back(numero);
  }
  return numeros;
}

String TexteExportNoeuds(const TKzTreeviewListe& AArbre, uint32_t ANumero) {
  String texte;
  if (ANumero != 0) ExporterNoeud(AArbre, ANumero, AArbre.Noeud(ANumero).Level, texte);
  return texte;
}

String LigneEtatRessources() {
  uint64_t octets = 0;
  if (MemoirePriveeProcessus(octets) != 0) octets = 0;
  return Format(u" RAM: %.fMo - Handles: %d/%d - Handles GDI: %d/%d ",
                {static_cast<double>(octets) / 1048576.0, NombreFenetresVivantes(),
                 LireQuota(u"USERProcessHandleQuota"), NombreObjetsGdiVivants(),
                 LireQuota(u"GDIProcessHandleQuota")});
}
