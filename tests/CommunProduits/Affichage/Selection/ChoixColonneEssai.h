/*
 * Test support for the column chooser: it builds column descriptors from a compact text notation
 * and opens the chooser on them. A test calls Ouvrir, which creates the form through its factory,
 * initialises it and keeps it in FFiche; the other helpers read or select in its two lists through
 * that reference, so Ouvrir has to come first. The fixture registers the image cache as a
 * dictionary extension when it is built and removes it when it is destroyed.
 */
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Listes/HoteSkinListe.h"
#include "CommunProduits/Affichage/Listes/KzSkinTransfert.h"
#include "CommunProduits/Affichage/Selection/FicheCPChoixColonne.h"
#include "CommunProduits/Affichage/Selection/InstanciateurFicheCPColonne.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "tests/Support/Affichage/EtapesModalesEssai.h"

// A column for the chooser's tests: its long label "Libellé <name>" unless given, and its flags
// as letters: v Visible, c Cumulable, u Cumulee, t ToujoursVisible, f Fixe, r FixedRight,
// h Cachee, p AvecImgPaletteCouleur.
inline TypeDescriptifColonne ColonneEssai(const std::string& ANom, const std::string& AFlags,
                                          const std::string& ALibelleLong = {}) {
  const String nom = DepuisUtf8(ANom);
  // One text serves as both of the first two arguments. The v flag goes in at creation, while the
  // other letters are set as members below.
  TypeDescriptifColonne d = TypeDescriptifColonne::Create(
      nom, nom, ALibelleLong.empty() ? u"Libellé " + nom : DepuisUtf8(ALibelleLong), u"",
      AFlags.find('v') != std::string::npos, false, false, 0, 0);
  // A letter counts wherever it stands, so order and repeats make no difference and an unknown
  // letter is ignored.
  const auto a = [&](char ALettre) { return AFlags.find(ALettre) != std::string::npos; };
  d.Cumulable = a('c');
  d.Cumulee = a('u');
  d.ToujoursVisible = a('t');
  d.Fixe = a('f');
  d.FixedRight = a('r');
  d.Cachee = a('h');
  d.AvecImgPaletteCouleur = a('p');
  return d;
}

// Columns written "A:vc B:v": name and flags, separated by blanks.
inline std::vector<TypeDescriptifColonne> ColonnesEssai(const std::string& ADescription) {
  std::vector<TypeDescriptifColonne> colonnes;
  std::istringstream mots(ADescription);
  // Extraction skips runs of blanks, so an empty description gives an empty vector.
  for (std::string mot; mots >> mot;) {
    const size_t deuxPoints = mot.find(':');
    // "A:vc" gives the name A and the flags vc. Without a colon the whole word is the name, and
    // the flags must be given as empty: npos + 1 wraps to 0, which would read the name itself as
    // flags.
    colonnes.push_back(ColonneEssai(mot.substr(0, deuxPoints), deuxPoints == std::string::npos
                                                                   ? ""
                                                                   : mot.substr(deuxPoints + 1)));
  }
  return colonnes;
}

// The chooser as its callers get it, through the factory, on the real image cache of the
// program's resources; released before the test's forms are freed.
class TChoixColonneEssai : public TEtapesModalesEssai {
 protected:
  TChoixColonneEssai() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID,
        CreerReference<IGestionCacheImages, TGestionCacheImages>(uint8_t{0}, true));
  }
  ~TChoixColonneEssai() override {
    // This body runs before the base class's destructor, and the chooser is let go while the image
    // cache is still registered.
    FFiche = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
  }

  struct TOptions {
    // These values are what the one-argument Ouvrir uses; a test sets only the fields that matter
    // to it.
    int32_t NombreCumuls = 0;
    int32_t NombreCumulsMax = 0;
    bool AvecZeroCumul = true;
    int32_t NombreCumulsProposes = 0;
    bool DeuxColonnes = false;
    bool CumulsLibres = false;
  };
  IFicheCPChoixColonne& Ouvrir(const std::vector<TypeDescriptifColonne>& AColonnes,
                               const TOptions& AOptions) {
    // A second call replaces the reference to the previous chooser. The factory is a temporary
    // that lasts until the end of this statement.
    FFiche =
        CreerReference<IInstanciateurFicheChoixColonne, TInstanciateurFicheCPColonne>()->CreerFiche(
            nullptr);
    FFiche->SetCumulsLibres(AOptions.CumulsLibres);
    // The arguments do not follow the order of the fields in TOptions: the proposed count comes
    // before the title, and the zero flag before the two other counts.
    FFiche->Initialiser(AColonnes, AOptions.NombreCumulsProposes, u"Personnalisation de la liste",
                        AOptions.AvecZeroCumul, AOptions.NombreCumuls, AOptions.NombreCumulsMax,
                        AOptions.DeuxColonnes);
    return *FFiche;
  }
  IFicheCPChoixColonne& Ouvrir(const std::vector<TypeDescriptifColonne>& AColonnes) {
    return Ouvrir(AColonnes, TOptions{});
  }

  // Valid only once Ouvrir has run: before that the cast yields null and there is nothing to
  // dereference.
  TFicheCPChoixColonne& Fiche() { return *dynamic_cast<TFicheCPChoixColonne*>(FFiche.get()); }
  TKzSkinTransfert& Panneau() { return *Fiche().GetPanneauTransfert(); }
  TKzSkinListe& ListeAffichees() { return *Panneau().GetListeDestination(); }
  TKzSkinListe& ListeCachees() { return *Panneau().GetListeOrigine(); }

  // The names each side shows, in its order.
  std::vector<std::string> Affichees() {
    std::vector<std::string> noms;
    // Rows count from 1, so the last one is Nombre itself and an empty side gives an empty vector.
    for (int32_t ligne = 1; ligne <= Panneau().GetElementsDestination().Nombre; ++ligne)
      noms.push_back(EnUtf8(FFiche->GetNomColonne(TypeListeSelection::Destination, ligne)));
    return noms;
  }
  std::vector<std::string> Cachees() {
    std::vector<std::string> noms;
    for (int32_t ligne = 1; ligne <= Panneau().GetElementsOrigine().Nombre; ++ligne)
      noms.push_back(EnUtf8(FFiche->GetNomColonne(TypeListeSelection::Origine, ligne)));
    return noms;
  }
  std::vector<std::string> Cumulees() {
    std::vector<std::string> noms;
    for (const String& nom : FFiche->GetColonnesCumulees()) noms.push_back(EnUtf8(nom));
    return noms;
  }
  // Data rows from 1.
  void SelectionnerAffichees(const std::vector<uint32_t>& ALignes) {
    ListeAffichees().GetListe()->SetSelection(ALignes);
  }
  void SelectionnerCachees(const std::vector<uint32_t>& ALignes) {
    ListeCachees().GetListe()->SetSelection(ALignes);
  }
  // The displayed side's arrows as the list asks them: {up, down}.
  std::pair<bool, bool> Fleches() {
    TKzSkinListe& liste = ListeAffichees();
    bool bas = false, haut = false;
    // The handler takes down before up, the reverse of the returned pair. Both start as false, so
    // an arrow it does not set reads as disabled.
    liste.SurUpdateEtatBoutonsFleches(&liste, bas, haut);
    return {haut, bas};
  }

  // Null until Ouvrir is called.
  IPtr<IFicheCPChoixColonne> FFiche;
};
