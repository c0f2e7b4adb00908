/*
 * Puts a phone editor and three dialog buttons on a parent control and turns what the user does
 * with them into lines of text. One journal component holds the output callback and receives the
 * events. A button's handler runs its dialog, waits for the answer, then writes one line, so the
 * output follows the order of the answers. Phone texts first pass a memory of the last one told,
 * which drops repeats.
 */
#include "tools/affichage/page-dialogues.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <utility>

#include "CommunProduits/Affichage/Controles/ControlesStd.h"
#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Affichage/Widgets/ChoixFichiers.h"
#include "CommunProduits/Affichage/Widgets/DialogueCouleur.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/BoitesCasesACocher.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/DelaiBoite.h"
#include "CommunProduits/Affichage/Widgets/EditionTelephones.h"

namespace {

// In milliseconds. The text shown by SurMessage promises ten seconds in words, so the two change
// together.
constexpr uint32_t kDelaiMessage = 10000;

// The column's events, told to the demo's output; owned by the page's parent.
class TJournalDialogues final : public TComponent {
 public:
  KZ_CLASSE(TJournalDialogues, TComponent)
  TJournalDialogues(TCleComposant ACle, TComponent* AOwner,
                    std::function<void(const std::string&)> ALigne)
      : TComponent(ACle, AOwner), FLigne(std::move(ALigne)) {}

  // The editor writes its rows back at each layout: only a changed text is told.
  void SurNumero(TypeGenreTelephone AGenre, const String& AValeur) {
    // Indexed by the enum's value, so the names must follow its order. The checked at() below
    // throws on a value past the fourth before this unchecked table is read.
    static constexpr const char* kGenres[] = {"fixe", "mobile", "bureau", "fax"};
    String& dernier = FDerniers.at(static_cast<size_t>(AGenre));
    if (AValeur == dernier) return;
    dernier = AValeur;
    FLigne("telephone " + std::string(kGenres[static_cast<size_t>(AGenre)]) + " " +
           EnUtf8(AValeur));
  }

  void SurMessage(TObject*) {
    auto* boite =
        CreerComposant<TKzConfirmationNCheckBoxAvecDelai>(this, TKzBDBoutons{KzBYes, KzBNo});
    TKzCustomNCheckBox& cases = *boite->GetNCheckBox();
    cases.SetTitreMessage(u"Fermer la démo des widgets ?");
    cases.SetTexteMessage(u"Cette boîte se ferme <b>seule</b> au bout de dix secondes.");
    // The key "plus" is what the tick is looked up by once the box has closed.
    cases.AjouterUneCheckBox(u"Ne plus poser la question", 0, u"plus", -1, false, {});
    boite->GetDelai()->SetDelai(kDelaiMessage);
    const TModalResult resultat = boite->ShowModal();
    // cases refers to a part of boite, so the tick is read before Detruire.
    const bool cochee = cases.GetCheckBoxChecked(u"plus");
    Detruire(boite);
    FLigne("message " + std::to_string(resultat) + (cochee ? " coche" : " decoche"));
  }

  void SurCouleur(TObject*) {
    auto* dialogue = CreerComposant<TKzColorDialog>(this);
    const bool choisie = dialogue->Execute();
    // TColor holds blue, green, red from the high byte down.
    const auto rgb = static_cast<unsigned>(ColorToRGB(dialogue->Color));
    char texte[8];
    // Red sits in the low byte and is printed first: 0x3C14DC gives "DC143C". Six digits and the
    // final null take seven of the eight bytes.
    std::snprintf(texte, sizeof texte, "%.2X%.2X%.2X", rgb & 0xFF, (rgb >> 8) & 0xFF,
                  (rgb >> 16) & 0xFF);
    Detruire(dialogue);
    FLigne(choisie ? std::string("couleur ") + texte : std::string("couleur annulee"));
  }

  void SurFichier(TObject*) {
    String dossier =
        DepuisUtf8((std::filesystem::temp_directory_path() / "demo-affichage").string());
    String nom = u"Bulletin : 1er trimestre";
    const bool choisi =
        TKzDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, true, u"PDF", u".pdf");
    FLigne(choisi ? "fichier " + EnUtf8(nom) : std::string("fichier annule"));
  }

 private:
  std::function<void(const std::string&)> FLigne;
  std::array<String, 4> FDerniers;
};

}  // namespace

void CreerColonneDialogues(TWinControl& AParent, int32_t ALeft,
                           std::function<void(const std::string&)> ALigne) {
  auto* journal = CreerComposant<TJournalDialogues>(&AParent, std::move(ALigne));
  auto* telephones = CreerComposant<TKzTelephonesEdit>(&AParent);
  telephones->SetParent(&AParent);
  telephones->SetLeft(ALeft);
  telephones->SetTop(20);
  telephones->SetGestionSMS(true);
  telephones->SetNumero(TypeGenreTelephone::TGTFixe, u"0140506070");
  // Attached after SetNumero, so that call tells nothing by itself. The journal's memory still
  // starts empty, so the first write-back of the landline is told.
  telephones->NumeroDuGenreChanged =
      TProcedureNumeroDuGenreChanged(journal, &TJournalDialogues::SurNumero);
  const struct {
    const char16_t* Titre;
    void (TJournalDialogues::*Clic)(TObject*);
  } boutons[] = {{u"Message", &TJournalDialogues::SurMessage},
                 {u"Couleur", &TJournalDialogues::SurCouleur},
                 {u"Fichier", &TJournalDialogues::SurFichier}};
  // The tops are 200, 234 and 268: a step of 34 for a height of 26 leaves 8 pixels between
  // buttons.
  int32_t haut = 200;
  for (const auto& bouton : boutons) {
    auto* controle = CreerComposant<TKzButton>(&AParent);
    controle->SetParent(&AParent);
    controle->SetBounds(ALeft, haut, 120, 26);
    controle->SetCaption(bouton.Titre);
    controle->OnClick = TNotifyEvent(journal, bouton.Clic);
    haut += 34;
  }
}
