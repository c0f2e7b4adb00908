#pragma once

#include <functional>

#include "CommunProduits/Affichage/Noyau/Composants.h"
#include "CommunProduits/Affichage/Noyau/Ressources.h"

// Forms and frames are described in code, in place of form resources: the description of a class
// makes the components its instances hold and sets their properties, its texts taken from
// resource strings, so that a language module carries no form data. A form or frame made by its
// plain constructor runs the descriptions of its classes below its root (TForm, TFrame, or the
// class its constructor names), ancestors first, under csLoading, then Loaded; made by CreateNew,
// none. Thread: main thread.

using TDescriptionComposant = std::function<void(TComponent& AComposant)>;

// Registers ADescription for AClasse, in place of one registered before.
void EnregistrerDescription(const TClasse& AClasse, TDescriptionComposant ADescription);
template <class T>
void EnregistrerDescription(std::function<void(T& AComposant)> ADescription) {
  EnregistrerDescription(T::Classe(),
                         [ADescription = std::move(ADescription)](TComponent& AComposant) {
                           ADescription(static_cast<T&>(AComposant));
                         });
}
void RetirerDescription(const TClasse& AClasse);

// Runs on AComposant the descriptions of its classes below ARacine, ancestors first: none for
// ARacine itself or a class outside its line; EResNotFound ("Ressource %s non trouvée", the class
// name) when no class of the chain has one.
void AppliquerDescriptions(TComponent& AComposant, const TClasse& ARacine);

// The constructors' choice to make a form or frame bare, without descriptions.
struct TCreateNew {};
inline constexpr TCreateNew CreateNew{};
