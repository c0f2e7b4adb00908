#pragma once

#include <cstdint>

#include "CommunProduits/Affichage/Dialogues/BoiteDeDialogue.h"
#include "CommunProduits/Affichage/Widgets/PanneauSkin.h"
#include "CommunProduits/Affichage/Widgets/VisionneuseHtml.h"
#include "CommunProduits/Serialisation/Flux.h"

// A message the publisher ships inside the program as an HTML resource (UTF-8 JSON: "html",
// "titre", "type", "width", "height", "boutons"), turned into a ready-to-show message box around
// an HTML viewer. The caller executes the box and reads the pressed button. Main thread.

// The kinds of box a message asks for; any other builds none.
enum TypeBoiteMessageEditeur : uint8_t {
  bmeAucune = 0,
  bmeGenerale = 1,
  bmeInformation = 2,
  bmeConfirmation = 3,
  bmeFiche = 4
};

class TKzTraductionEditeur : public TKzSkinPanel {
 public:
  KZ_CLASSE(TKzTraductionEditeur, TKzSkinPanel)
  TKzTraductionEditeur(TCleComposant ACle, TComponent* AOwner);

  // Raises EResNotFound when the program holds no HTML resource of that name.
  void ChargerRessource(const String& ANom);
  // The whole stream read as UTF-8 JSON; a text that is not a JSON object builds no box.
  void Charger(TFlux& AFlux);

  uint8_t GetGenre() const { return FGenre; }
  // Null until a message that asks for one is loaded; owned.
  TKzCustomBoiteDeDialogue* GetBoite() const { return FBoite; }
  TKzHTMLViewer* GetVisionneuse() const { return FVisionneuse; }
  const String& GetNomRessource() const { return FNomRessource; }

 protected:
  void Notification(TComponent* AComponent, TOperation AOperation) override;

 private:
  void Vider();

  uint8_t FGenre = bmeAucune;
  TKzHTMLViewer* FVisionneuse = nullptr;
  TKzCustomBoiteDeDialogue* FBoite = nullptr;
  String FNomRessource;
};

// The text of "boutons": a decimal number within 0 .. 4294967295, one bit per button; anything
// else is no button.
TKzBDBoutons BoutonsDepuisTexte(StringView ATexte);
