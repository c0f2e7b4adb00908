// The structure spy's way to the sources: the units of the current control's form and class
// opened with the desktop, the unit's includes in a drop-down menu, and the constructor of a class
// that a debug command names.

#include <algorithm>
#include <memory>

#include "CommunProduits/Affichage/Controles/BoutonPlatImage.h"
#include "CommunProduits/Affichage/Controles/EditionSkinnee.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Affichage/Widgets/InfosDebug.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/Format.h"
#include "console/outils/FicheEspionStructureF11.h"

namespace {

// Heading of the group for files listed before any comment entry.
constexpr StringView kSansCommentaire = u"// Pas de commentaires";

}  // namespace

// Null for a null control or one without ICommandesDebug, so callers test the result. The list is
// asked for again at each call and belongs to the caller.
std::unique_ptr<TDbgCommandList> TFicheEspionStructureF11::CommandesDebug(TControl* AControle) {
  void* interface = nullptr;
  if (!AControle || !AControle->GetInterface(ICommandesDebug::IID, &interface)) return nullptr;
  const IPtr<ICommandesDebug> commandes =
      IPtr<ICommandesDebug>::Adopter(static_cast<ICommandesDebug*>(interface));
  return commandes->GetCommandesDebug();
}

// Searches from DossierDepartProjet when it is set, otherwise in the project. A failure has
// already been shown to the user when this answers false, so callers just stop.
bool TFicheEspionStructureF11::RechercherUnite(StringView AUnite, TSearchPathUses& AResultat,
                                               bool AvecUses) {
  const bool trouvee =
      DossierDepartProjet.empty()
          ? RechercherUniteDansProjet(AUnite, AResultat, AvecUses)
          : RechercherUniteDepuis(DossierDepartProjet, AUnite, AResultat, AvecUses);
  if (!trouvee)
    AfficherMessageSimple(true, AResultat.ErrorNotFound, u"", kGenreMessageInformation,
                          kBoutonFermer, nullptr, true, true, 0, 0);
  return trouvee;
}

void TFicheEspionStructureF11::OuvrirUnite(StringView AUnite) {
  TSearchPathUses recherche;
  if (RechercherUnite(AUnite, recherche, false)) OuvrirDansBureau(recherche.FilePath, u"open");
}

void TFicheEspionStructureF11::BtnOpenUnitClick(TObject*) { OuvrirUnite(EdUnit->GetText()); }

void TFicheEspionStructureF11::BtnOpenClassUnitClick(TObject*) {
  OuvrirUnite(EdClassUnit->GetText());
}

// Rebuilds the drop-down at each click: commands that name a class, a separator if there were
// some, then the two uses lists. The menu is cleared after the search has succeeded, so a failed
// one leaves the former items.
void TFicheEspionStructureF11::BtnDropDownUsesClick(TObject*) {
  TSearchPathUses recherche;
  if (!RechercherUnite(EdUnit->GetText(), recherche, true)) return;
  PopupMenuUses->GetItems()->Clear();
  if (const std::unique_ptr<TDbgCommandList> commandes = CommandesDebug(GetControleSelectionne())) {
    // Tag keeps the rank in the full command list, not the place in the menu: if commands 0 and 2
    // name a class, the second item carries 2.
    for (size_t i = 0; i < commandes->size(); ++i)
      if (!(*commandes)[i].ClassName.empty())
        PopupMenuUses
            ->AjouterItem((*commandes)[i].Name,
                          TNotifyEvent(this, &TFicheEspionStructureF11::ExecuterCommandeDebug))
            ->Tag = static_cast<intptr_t>(i);
  }
  if (PopupMenuUses->GetItems()->GetCount() > 0) PopupMenuUses->AjouterItem(u"-", TNotifyEvent());
  AjouterMenuUses(u"Uses Interface", recherche.UsesInterfaces, recherche.DossierProjet);
  AjouterMenuUses(u"Uses Implementation", recherche.UsesImplementation, recherche.DossierProjet);
}

// AUses is a flat list in which an entry starting with "//" opens a group for the files after it.
// For x, // Base, y, z the groups are "// Pas de commentaires (1)" and "// Base (2)", and the
// title ends with (3).
void TFicheEspionStructureF11::AjouterMenuUses(StringView ATitre, const std::vector<String>& AUses,
                                               StringView ADossierProjet) {
  if (AUses.empty()) return;
  TMenuItem* sousMenu = PopupMenuUses->AjouterItem(ATitre, TNotifyEvent());
  TMenuItem* groupe = nullptr;
  int32_t total = 0;
  // The count is added when a group ends, as its number of files is not known sooner; before the
  // first group there is nothing to close.
  const auto fermerGroupe = [&groupe]() {
    if (groupe) groupe->Caption += Format(u" (%d)", {groupe->GetCount()});
  };
  for (const String& entree : AUses) {
    const bool commentaire = entree.starts_with(u"//");
    if (commentaire || !groupe) {
      fermerGroupe();
      CreerComposantDans(groupe, sousMenu);
      groupe->Caption = commentaire ? entree : String(kSansCommentaire);
      sousMenu->Add(groupe);
      if (commentaire) continue;
    }
    // The caption drops the project folder and one character more: a folder of 10 characters
    // removes 11. The min matters for short entries, since substr throws when its start lies past
    // the end.
    TMenuItem* fichier = nullptr;
    CreerComposantDans(fichier, groupe);
    // Captioned by its place in the project, opened by its full path.
    fichier->Caption = entree.substr(std::min(entree.size(), ADossierProjet.size() + 1));
    fichier->Hint = entree;
    fichier->OnClick = TNotifyEvent(this, &TFicheEspionStructureF11::OuvrirFichierUsesClick);
    groupe->Add(fichier);
    ++total;
  }
  // The loop closes a group when the next one opens, so the last is closed here.
  fermerGroupe();
  sousMenu->Caption += Format(u" (%d)", {total});
}

void TFicheEspionStructureF11::OuvrirFichierUsesClick(TObject* ASender) {
  if (auto* item = dynamic_cast<TMenuItem*>(ASender)) OuvrirDansBureau(item->Hint, u"open");
}

// The commands are read again from the control selected at the time of the click, hence the check
// of the rank against the present size.
void TFicheEspionStructureF11::ExecuterCommandeDebug(TObject* ASender) {
  auto* item = dynamic_cast<TMenuItem*>(ASender);
  const std::unique_ptr<TDbgCommandList> liste = CommandesDebug(GetControleSelectionne());
  if (!item || !liste) return;
  const auto rang = static_cast<size_t>(item->Tag);
  if (rang >= liste->size()) return;
  const TDbgCommand& commande = (*liste)[rang];
  // A command's own callback wins over its class name; the constructor is opened for commands
  // without one.
  if (commande.Execute)
    commande.Execute(commande);
  else if (!commande.ClassName.empty())
    OuvrirConstructeurClasse(commande.ClassName);
}

// Starts from the unit shown in EdUnit, with its uses, and not from the class's own unit. Answers
// false after a message when the unit is not found, silently when no constructor file is.
bool TFicheEspionStructureF11::OuvrirConstructeurClasse(StringView ANomClasse) {
  TSearchPathUses recherche;
  if (!RechercherUnite(EdUnit->GetText(), recherche, true)) return false;
  const String fichier = FichierConstructeur(recherche, ANomClasse);
  if (fichier.empty()) return false;
  OuvrirDansBureau(fichier, u"open");
  return true;
}
