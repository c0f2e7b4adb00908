/*
 * Runs a tip as a modal box, or reads its title alone. Showing goes through a temporary
 * TKzTraductionEditeur that builds the box, while the title is parsed straight from the resource,
 * with no component created.
 */
#include "CommunProduits/Affichage/Widgets/Dialogues/MonsieurFiche.h"

#include <string>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Noyau/Ressources.h"
#include "CommunProduits/Affichage/Plateforme/Application.h"
#include "CommunProduits/Affichage/Widgets/Dialogues/MessageEditeur.h"
#include "CommunProduits/Serialisation/Json/JSONUtilitaire.h"

int32_t TMonsieurFiche::AfficherFiche(const String& ANom) {
  if (ANom.empty()) return 0;
  TComponent* proprietaire = GetFicheParenteDialogue();
  if (!proprietaire) proprietaire = Application();
  TKzTraductionEditeur* editeur = nullptr;
  int32_t resultat = 0;
  try {
    CreerComposantDans(editeur, proprietaire);
    editeur->ChargerRessource(ANom);
    if (TKzCustomBoiteDeDialogue* boite = editeur->GetBoite()) {
      boite->Executer(true);
      // Read while the editor still lives, since the box is destroyed with it.
      resultat = TKzCustomBoiteDeDialogue::BoutonVersModalResult(boite->BoutonPresse);
    }
  } catch (const std::exception&) {
    // Covers a failure at any step of the try, from the loading to the modal run.
    resultat = 0;
  }
  if (editeur) Detruire(editeur);
  return resultat;
}

String TMonsieurFiche::TitreFiche(const String& ANom) {
  String titre;
  // Nothing is caught here, unlike in AfficherFiche: the caller gets the exception.
  TResourceStream flux(FindResourceHInstance(HInstance), ANom, u"HTML");
  std::string texte(flux.Taille(), '\0');
  flux.Lire(texte.data(), texte.size());
  if (texte.empty()) return titre;
  if (std::optional<TJson> json = TJSONUtilitaire::Parse(DepuisUtf8(texte)))
    TJSONUtilitaire::GetString(&*json, u"titre", titre, 0);
  return titre;
}
