/*
 * Turns a hierarchy of live controls into tree nodes, then reads those nodes back as statistics,
 * anomalies and text. AjouterNoeudControle measures the starting control's parent once, then
 * AjouterNoeudSousParent recurses, handing each level what its children need to know of their
 * parent. NoeudControleFenetre turns a state into caption, colours and images, for the walk as for
 * a single control. The statistics, the anomaly list and the export work on stored nodes, so they
 * come after the walk; statistics run twice would append their figures to the captions twice.
 */
#include "console/outils/ArbreEspionStructure.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Controles/Cadre.h"
#include "CommunProduits/Affichage/Dessin/JeuxCouleurs.h"
#include "CommunProduits/Affichage/Noyau/CompteFenetres.h"
#include "CommunProduits/Affichage/Plateforme/CompteursRessources.h"
#include "CommunProduits/Affichage/Plateforme/FenetresAuxiliaires.h"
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

// Total leaves out the node itself; NiveauMax is a level in the tree, not a depth relative to the
// node.
struct TypeStatistiques {
  int32_t Total = 0;
  int32_t NiveauMax = 0;
};

// The subtree's figures, the levels counted down from the node's own: only the nodes with
// descendants are read back and written.
TypeStatistiques StatistiquesNoeud(TKzTreeviewListe& AArbre, uint32_t ANumero, int32_t ANiveau) {
  TypeStatistiques statistiques{0, ANiveau};
  // Most nodes are leaves: their count spares the list of their children.
  if (AArbre.GetTableTree().GetNombreFils(ANumero) == 0) return statistiques;
  for (const uint32_t fils : AArbre.GetFils(ANumero)) {
    if (fils == 0) continue;
    const TypeStatistiques sous = StatistiquesNoeud(AArbre, fils, ANiveau + 1);
    // Each child counts for one plus its own descendants. A node at level 1 holding a leaf and a
    // child that has one leaf gets Total = (1 + 0) + (1 + 1) = 3 and NiveauMax = 3, hence the
    // suffix " [ 3 - 1/3 ]".
    statistiques.Total += 1 + sous.Total;
    statistiques.NiveauMax = std::max(statistiques.NiveauMax, sous.NiveauMax);
  }
  if (statistiques.Total > 0) {
    TypeTreeNode noeud = AArbre.Noeud(ANumero);
    noeud.Caption +=
        Format(u" [ %d - %d/%d ]", {statistiques.Total, ANiveau, statistiques.NiveauMax});
    // Emptied first so that the list holds exactly three figures: the spy's hint shows its table
    // on that count.
    noeud.Numeros.Vider();
    for (const int32_t valeur : {statistiques.Total, ANiveau, statistiques.NiveauMax})
      noeud.Numeros.Ajouter(static_cast<uint32_t>(valeur));
    // noeud is a copy, so its new caption and figures count only once written back.
    AArbre.ModifierNoeud(ANumero, noeud);
  }
  return statistiques;
}

void ExporterNoeud(const TKzTreeviewListe& AArbre, uint32_t ANumero, int32_t ANiveauBase,
                   String& ATexte) {
  const TypeTreeNode noeud = AArbre.Noeud(ANumero);
  // The indentation is relative to the exported root: with a base level of 2, a node at level 4
  // gets 4 * 2 = 8 blanks. The floor at 0 keeps a negative difference from becoming a huge size_t.
  ATexte += String(static_cast<size_t>(4 * std::max(0, noeud.Level - ANiveauBase)), u' ') +
            noeud.Caption + u"\r\n";
  for (const uint32_t fils : AArbre.GetFils(ANumero))
    if (fils != 0) ExporterNoeud(AArbre, fils, ANiveauBase, ATexte);
}

// What the walk knows of a parent, read once for all its children.
struct TypeParentParcouru {
  bool FenetreVisible = false;
  const TRect* Rect = nullptr;  // its visible rectangle, null when it has none
  TPoint OrigineClient;         // on the screen, where its windowless children are placed from
  // Null when the parent is not a title panel, and then no child is marked as delegated.
  const TKzCustomPanelTitre* PanneauTitre = nullptr;
};

// The class descriptor answers as a cast would, cheaper on every node of a large tree.
TWinControl* CommeFenetre(TControl& AControle) {
  return AControle.ClasseType().HeriteDe(TWinControl::Classe())
             ? static_cast<TWinControl*>(&AControle)
             : nullptr;
}

bool SeulEnfantAlClient(const TWinControl& AFenetre) {
  return AFenetre.GetControlCount() == 1 && AFenetre.GetControls(0)->GetAlign() == alClient;
}

bool DelegueSansPlacement(const TKzCustomPanelTitre* APanneau, const TControl* AControle) {
  // The panel's own icon and expansion button are placed by it too.
  return APanneau && !APanneau->ContientControle(AControle) && APanneau->GetIcone() != AControle &&
         APanneau->GetBoutonExpansion() != AControle;
}

// The node of a control known to be AFenetre's, or windowless when it is null.
TypeTreeNode NoeudControleFenetre(TControl& AControle, TWinControl* AFenetre,
                                  const TypeEtatNoeudControle& AEtat) {
  TypeTreeNode noeud;
  noeud.Data = &AControle;
  const bool visible = AEtat.ReellementVisible;
  // Masked and delegated nodes are visible, invisible ones not: one prefix at most.
  StringView prefixe;
  if (visible && AEtat.HorsParent) {
    prefixe = u"MASQUE - ";
    noeud.LeftImageIndex.Ajouter(kImageMasque);
    noeud.FontColor = GetCouleurRouge(false);
  } else if (visible && AEtat.Delegue) {
    prefixe = u"DELEGATE - ";
    noeud.LeftImageIndex.Ajouter(kImageDelegue);
    noeud.FontColor = GetCouleurRouge(false);
  } else if (!visible) {
    prefixe = u"INVISIBLE - ";
  }
  // The caption written once: no intermediate texts on every node of a large tree.
  const StringView nom = AControle.GetName().empty() ? kSansNom : StringView(AControle.GetName());
  const TClasse& classe = AControle.ClasseType();
  const StringView nomClasse = classe.Nom;
  noeud.Caption.reserve(prefixe.size() + nom.size() + 2 + nomClasse.size());
  noeud.Caption.append(prefixe).append(nom).append(u": ").append(nomClasse);
  // Forms and frames known by their class descriptors too.
  if (visible && AFenetre &&
      (classe.HeriteDe(TCustomForm::Classe()) || classe.HeriteDe(TKzCustomFrame::Classe()))) {
    // Green replaces the red of a masked or delegated form, whose prefix and image remain.
    noeud.FontStyles = fsBold | fsUnderline;
    noeud.FontColor = GetCouleurVerte(false);
    noeud.LeftImageIndex.Ajouter(kImageFicheOuCadre);
  } else if (visible && !AControle.GetEnabled() && prefixe.empty()) {
    // The prefix must be empty, so a masked or delegated control keeps its red even when disabled.
    noeud.FontColor = GetCouleurTexte(false);
  }
  if (!visible) noeud.FontColor = GetCouleurRouge(false);
  if (!AFenetre) return noeud;
  // Set after the form's green so that a window out of step shows red whatever its class.
  if (AEtat.Desynchronise) noeud.FontColor = GetCouleurRouge(false);
  if (SeulEnfantAlClient(*AFenetre)) noeud.LeftImageIndex.Ajouter(kImageSeulEnfantAlClient);
  noeud.ActionDrop = TypeActionDrop{adDropIn};
  return noeud;
}

uint32_t AjouterNoeudSousParent(TKzTreeviewListe& AArbre, uint32_t APere, TControl& AControle,
                                const TypeParentParcouru& AParent, bool AInvisibles,
                                const TypeNoterNoeud& ANoter) {
  TWinControl* fenetre = CommeFenetre(AControle);
  // A windowless control shows as its parent's window does.
  const bool fenetreVisible =
      fenetre ? fenetre->HandleAllocated() && IsWindowVisible(fenetre->GetHandle())
              : AParent.FenetreVisible;
  // A control whose window does not exist counts as invisible here. Returning 0 drops its whole
  // subtree, since the descent below is not reached.
  if (!AInvisibles && !fenetreVisible) return 0;
  TypeEtatNoeudControle etat;
  etat.ReellementVisible = fenetreVisible;
  // The client rectangle on the screen from the parent's origin, where the layer places a child
  // window too (its client area inside its frame): no question to the window system.
  const bool rectConnu = fenetreVisible && AParent.Rect;
  // Not computed when the control is hidden or its parent gave no visible rectangle. HorsParent
  // then stays false, and a visible window gets its rectangle from RectEcranClient further down.
  TRect rectClient;
  if (rectConnu) {
    // With the parent's origin at (100, 50) and a control at Left 10, Top 20, the corner is (110,
    // 70). A windowless control of 80 by 25 then covers {110, 70, 190, 95}; a window whose client
    // area is {2, 2, 78, 23} gives {112, 72, 188, 93}.
    const TPoint coin{AParent.OrigineClient.X + AControle.GetLeft(),
                      AParent.OrigineClient.Y + AControle.GetTop()};
    const TRect client = fenetre ? fenetre->RectangleClientFenetre()
                                 : TRect{0, 0, AControle.GetWidth(), AControle.GetHeight()};
    rectClient = {coin.X + client.Left, coin.Y + client.Top, coin.X + client.Right,
                  coin.Y + client.Bottom};
    etat.HorsParent = EstHorsRectParent(AControle, *AParent.Rect, rectClient);
  }
  etat.Delegue = DelegueSansPlacement(AParent.PanneauTitre, &AControle);
  etat.Desynchronise =
      fenetre && fenetre->HandleAllocated() && fenetreVisible != fenetre->GetVisible();
  // Moved into the table: a tree of thousands of controls copies none of its records.
  const uint32_t numero =
      AArbre.GetTableTree().AjouterNoeud(APere, 3, NoeudControleFenetre(AControle, fenetre, etat));
  if (ANoter) ANoter(AControle, numero);
  if (!fenetre || fenetre->GetControlCount() == 0) return numero;
  // parent.Rect points at this local, which therefore has to outlive the loop over the children.
  TRect rect;
  TypeParentParcouru parent;
  parent.FenetreVisible = fenetreVisible;
  if (fenetreVisible) {
    if (!rectConnu) rectClient = RectEcranClient(*fenetre);
    rect = RectEcranVisible(*fenetre, rectClient);
    parent.Rect = &rect;
    parent.OrigineClient = rectClient.TopLeft();
  }
  parent.PanneauTitre = dynamic_cast<const TKzCustomPanelTitre*>(fenetre);
  for (int32_t i = 0; i < fenetre->GetControlCount(); ++i)
    AjouterNoeudSousParent(AArbre, numero, *fenetre->GetControls(i), parent, AInvisibles, ANoter);
  return numero;
}

}  // namespace

bool EstSeulEnfantAlClient(const TControl* AControle) {
  const auto* fenetre = dynamic_cast<const TWinControl*>(AControle);
  return fenetre && SeulEnfantAlClient(*fenetre);
}

bool EstDelegueSansPlacement(const TControl* AControle) {
  return AControle &&
         DelegueSansPlacement(dynamic_cast<const TKzCustomPanelTitre*>(AControle->GetParent()),
                              AControle);
}

String NomOuSansNom(const TControl* AControle) {
  return AControle && !AControle->GetName().empty() ? AControle->GetName() : String(kSansNom);
}

// Asks each question of the control afresh, where the walk derives the same four answers from what
// it holds of the parent. As there, a hidden control is not tested for being outside its parent.
TypeEtatNoeudControle EtatControle(TControl& AControle) {
  TypeEtatNoeudControle etat;
  etat.ReellementVisible = EstReellementVisible(&AControle);
  etat.HorsParent = etat.ReellementVisible && EstHorsParent(&AControle);
  etat.Delegue = EstDelegueSansPlacement(&AControle);
  etat.Desynchronise = EstDesynchroniseVcl(&AControle);
  return etat;
}

TypeTreeNode NoeudControle(TControl& AControle) {
  return NoeudControle(AControle, EtatControle(AControle));
}

TypeTreeNode NoeudControle(TControl& AControle, const TypeEtatNoeudControle& AEtat) {
  return NoeudControleFenetre(AControle, CommeFenetre(AControle), AEtat);
}

uint32_t AjouterNoeudControle(TKzTreeviewListe& AArbre, uint32_t APere, TControl& AControle,
                              bool AInvisibles, const TypeNoterNoeud& ANoter) {
  TWinControl* pere = AControle.GetParent();
  TRect rectParent;
  TypeParentParcouru parent;
  parent.FenetreVisible = GetRectEcranVisible(pere, rectParent);
  // A null rectangle tells the walk not to test the starting control against its parent.
  // rectParent is a local, but it outlives the whole recursion.
  parent.Rect = parent.FenetreVisible ? &rectParent : nullptr;
  if (pere) parent.OrigineClient = pere->GetClientOrigin();
  parent.PanneauTitre = dynamic_cast<const TKzCustomPanelTitre*>(pere);
  return AjouterNoeudSousParent(AArbre, APere, AControle, parent, AInvisibles, ANoter);
}

// Levels start from the node's own in the tree, so the figures stay absolute for a subtree too.
// Number 0, which the walk returns for a skipped control, is ignored.
void AjouterStatistiquesSousArbre(TKzTreeviewListe& AArbre, uint32_t ANumero) {
  if (ANumero != 0) StatistiquesNoeud(AArbre, ANumero, AArbre.Noeud(ANumero).Level);
}

std::vector<uint32_t> NoeudsAnomalies(const TKzTreeviewListe& AArbre) {
  std::vector<uint32_t> numeros;
  for (const uint32_t numero : AArbre.GetNumeros()) {
    const TypeTreeNode noeud = AArbre.Noeud(numero);
    const TypeListe<int32_t>& images = noeud.LeftImageIndex;
    // A form whose one image is kImageFicheOuCadre is left out. If it also has
    // kImageSeulEnfantAlClient it has two images and is kept, as is a control whose single image
    // is kImageMasque.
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
  // 1048576 bytes make one Mo here: 157286400 bytes are shown as 150.
  return Format(u" RAM: %.fMo - Handles: %d/%d - Handles GDI: %d/%d ",
                {static_cast<double>(octets) / 1048576.0, NombreFenetresVivantes(),
                 LireQuota(u"USERProcessHandleQuota"), NombreObjetsGdiVivants(),
                 LireQuota(u"GDIProcessHandleQuota")});
}
