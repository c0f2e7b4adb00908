/*
 * Fills a tree view with either a small fixed example or a large generated set, and reports what
 * happens in it as lines of text. CreerPageArbre creates the tree and a journal component,
 * connects the tree's events and the button to the journal, then adds the example. The journal
 * holds the caller's function and sends it one line per reported event. Both fillings add a parent
 * before its children, because a child is attached through the number its parent got when added.
 */
#include "tools/affichage/page-arbre.h"

#include <string>
#include <utility>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Selection/KzTreeviewListe.h"
#include "CommunProduits/Base/Format.h"

namespace {

// Each branch counts for itself and its leaves: 100 x (1 + 19) = 2,000 nodes. The button's caption
// states that total in words of its own, so changing either constant means changing the caption
// too.
constexpr int32_t kBranchesDemo = 100;
constexpr int32_t kFeuillesParBranche = 19;
constexpr int32_t kHauteurBarreArbre = 36;

TypeTreeNode NoeudDemo(StringView ACaption, TypeNodeCheck AGenre, bool ACoche = false) {
  TypeTreeNode noeud = TypeTreeNode::DefaultTreeNode(ACaption, nullptr);
  noeud.CheckType = AGenre;
  noeud.Checked = ACoche;
  noeud.ActionDrop = {adDropIn, adMovePos};
  return noeud;
}

class TJournalArbre final : public TComponent {
 public:
  KZ_CLASSE(TJournalArbre, TComponent)
  TJournalArbre(TCleComposant ACle, TComponent* AOwner, TKzTreeviewListe* AArbre,
                std::function<void(const std::string&)> ALigne)
      : TComponent(ACle, AOwner), FArbre(AArbre), FLigne(std::move(ALigne)) {}

  void SurRemplir(TObject*) {
    // BeginUpdate's result says whether this call has an update to close; EndUpdate is called only
    // when it returned true.
    const bool ouvert = FArbre->BeginUpdate();
    FArbre->Vider();
    for (int32_t b = 1; b <= kBranchesDemo; ++b) {
      const uint32_t branche =
          FArbre->AjouterNoeud(0, NoeudDemo(Format(u"Branche %d", {b}), ncCheck));
      // Every third leaf starts checked: numbers 3, 6, 9, 12, 15 and 18, so six per branch and 600
      // in the whole tree.
      for (int32_t f = 1; f <= kFeuillesParBranche; ++f)
        FArbre->AjouterNoeud(branche,
                             NoeudDemo(Format(u"Feuille %d.%d", {b, f}), ncCheck, f % 3 == 0));
    }
    if (ouvert) FArbre->EndUpdate();
    Ligne("noeuds " + std::to_string(FArbre->GetNombreNoeuds()));
  }
  // Only changes made by the user are told; a check changed in any other context passes silently.
  void SurCoche(TObject*, uint32_t, const TypeTreeNode& ANode, TypeCheckContext AContexte) {
    if (AContexte == ccUserAction)
      Ligne("coche " + EnUtf8(ANode.Caption) + (ANode.Checked ? " 1" : " 0"));
  }
  void SurChangement(TObject*, uint32_t ANumero, const TypeTreeNode& ANode) {
    // Number 0 is not a node: it is what AjouterNoeud takes as parent for a top-level node, so no
    // line is sent for it.
    if (ANumero != 0) Ligne("selection " + EnUtf8(ANode.Caption));
  }

 private:
  void Ligne(const std::string& ATexte) {
    // The header's default for ALigne is an empty function, and calling an empty std::function
    // throws, hence the test.
    if (FLigne) FLigne(ATexte);
  }

  TKzTreeviewListe* FArbre;
  std::function<void(const std::string&)> FLigne;
};

}  // namespace

void RemplirArbreExemple(TKzTreeviewListe& AArbre) {
  // Glyphes is filled only when empty, so a second call does not add the glyphs twice. The image
  // indexes used below are positions in this list: 0 book, 1 star, 2 lock, 3 cog. A tree that
  // comes with its own glyphs shows those at the same indexes.
  if (AArbre.Glyphes.empty())
    for (const TypeCodeChar code : {C_icon_book, C_icon_star, C_icon_lock, C_icon_cog})
      AArbre.Glyphes.push_back(TypeInfoChar::CreateBasic(code, clNone, efsNormal, rNormal));
  const bool ouvert = AArbre.BeginUpdate();
  TypeTreeNode documentation = NoeudDemo(u"Documentation", ncNone);
  documentation.LeftImageIndex.Ajouter(0);
  documentation.LeftImageIndex.Ajouter(1);
  documentation.RightImageIndex.Ajouter(2);
  const uint32_t racine = AArbre.AjouterNoeud(0, documentation);
  const uint32_t guides = AArbre.AjouterNoeud(racine, NoeudDemo(u"Guides", ncCheck));
  AArbre.AjouterNoeud(guides, NoeudDemo(u"Installation", ncCheck, true));
  const uint32_t configuration = AArbre.AjouterNoeud(guides, NoeudDemo(u"Configuration", ncCheck));
  AArbre.AjouterNoeud(configuration, NoeudDemo(u"Réseau", ncToggle, true));
  AArbre.AjouterNoeud(configuration, NoeudDemo(u"Sécurité", ncToggle));
  AArbre.AjouterNoeud(guides, NoeudDemo(u"Sauvegarde", ncCheck));
  TypeTreeNode notes = NoeudDemo(u"Notes de version", ncNone);
  notes.AlignAsCheckType = ncCheck;
  AArbre.AjouterNoeud(racine, notes);
  TypeTreeNode affichage = NoeudDemo(u"Affichage", ncNone);
  affichage.FontStyles = fsBold;
  affichage.FontColor = 0x1F4FB0;
  affichage.BkgColor = 0xC8EEFF;
  affichage.LeftImageIndex.Ajouter(3);
  const uint32_t themes = AArbre.AjouterNoeud(0, affichage);
  for (const auto& [theme, coche] :
       {std::pair{u"Thème clair", true}, std::pair{u"Thème sombre", false},
        std::pair{u"Thème du système", false}}) {
    TypeTreeNode radio = NoeudDemo(theme, ncRadio, coche);
    // The three themes share one group, and exactly one of them, the first, is created checked.
    radio.GroupIndex = 1;
    AArbre.AjouterNoeud(themes, radio);
  }
  if (ouvert) AArbre.EndUpdate();
  // The nodes are expanded once the update is closed, through the numbers kept when they were
  // added.
  AArbre.DeployerNoeud(racine, true);
  AArbre.DeployerNoeud(themes, false);
}

TKzTreeviewListe* CreerPageArbre(TWinControl& AParent,
                                 std::function<void(const std::string&)> ALigne) {
  auto* arbre = CreerComposant<TKzTreeviewListe>(&AParent);
  arbre->SetParent(&AParent);
  // The tree leaves 8 pixels around it and a bar of 36 at the bottom for the button. In a client
  // area 400 high it spans 8 to 356, and the button 368 to 394.
  arbre->SetBounds(8, 8, AParent.GetClientWidth() - 16,
                   AParent.GetClientHeight() - 16 - kHauteurBarreArbre);
  auto* journal = CreerComposant<TJournalArbre>(&AParent, arbre, std::move(ALigne));
  arbre->SetShowNodePath(true);
  arbre->SetShowCheckCount(true);
  arbre->SetActiverCreation(true);
  arbre->SetActiverEdition(true);
  arbre->SetActiverDragDrop(true);
  // The handlers are connected before the example is added, so a selection change raised by that
  // filling would already be told.
  arbre->OnNodeChecked = TProcCheckNodeEvent(journal, &TJournalArbre::SurCoche);
  arbre->OnNodeChange = TProcNodeEvent(journal, &TJournalArbre::SurChangement);
  RemplirArbreExemple(*arbre);

  auto* bouton = CreerComposant<TKzButton>(&AParent);
  bouton->SetParent(&AParent);
  bouton->SetBounds(8, AParent.GetClientHeight() - kHauteurBarreArbre + 4, 180, 26);
  bouton->SetCaption(u"Remplir 2 000 nœuds");
  bouton->OnClick = TNotifyEvent(journal, &TJournalArbre::SurRemplir);
  return arbre;
}
