/*
 * Answers the column settings interface from memory, so that a test can look at what was stored
 * and in which order. The per-column writes go through one private helper that logs the operation
 * and hands back the column's record, created if need be; the per-column reads, titles apart, go
 * through another that fails when the name has no record. List-wide values sit in plain fields
 * beside the map. The data members are public, so a test can fill them before a read or check them
 * after a write.
 */
#pragma once

#include <map>
#include <vector>

#include "CommunProduits/Affichage/Listes/PersistanceColonnes.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Column settings kept in memory, for the lists' tests: one record per column name, and the
// order of the writes.
class TPersistanceMemoire final : public TImplemente<TObjetInterfacable, IPersistanceColonnes> {
 public:
  // The defaults show through: a first write of any one setting creates the whole record, so after
  // a width alone, LireVisible succeeds and gives false.
  struct TColonne {
    int32_t Position = 0, Largeur = 0, LargeurMM = 0, NumeroTri = 0;
    bool Visible = false, Autorisee = false, Editable = false, EstCritere = false,
         AvecInterfaceur = false;
    int8_t Sens = 0;
  };
  TPersistanceMemoire() : TImplemente(true) {}

  // Sorted by name, so GetNomsColonnes returns the names in that order, not in the order they were
  // written.
  std::map<String, TColonne> Colonnes;
  // "<operation> <name>" for each write, in order.
  std::vector<String> Ecritures;
  int32_t DPI = 0, ValeurAffichage = 0, NombreNiveaux = 0, NiveauCourant = 0;
  uint8_t Flags = 0;
  // False from DebutEcriture until FinEcriture, which tells a completed write from one left open.
  bool Terminee = false;

  String GetNomListe() override { return u"Essai"; }
  // Columns and the log are kept: a second write session adds to those of the first.
  void DebutEcriture(int32_t ADPI, uint8_t AFlags) override {
    DPI = ADPI;
    Flags = AFlags;
    Terminee = false;
  }
  bool ColonneConnue(StringView ANom) override { return Colonnes.contains(String(ANom)); }
  // The last argument is ignored: the width comes back exactly as it was stored.
  bool LireLargeur(StringView ANom, int32_t& ALargeur, int32_t) override {
    return Lire(ANom, [&](const TColonne& C) { ALargeur = C.Largeur; });
  }
  bool LireLargeurMM(StringView ANom, int32_t& ALargeurMM) override {
    return Lire(ANom, [&](const TColonne& C) { ALargeurMM = C.LargeurMM; });
  }
  bool LireAutorisee(StringView ANom, bool& AAutorisee) override {
    return Lire(ANom, [&](const TColonne& C) { AAutorisee = C.Autorisee; });
  }
  bool LireEditable(StringView ANom, bool& AEditable) override {
    return Lire(ANom, [&](const TColonne& C) { AEditable = C.Editable; });
  }
  bool LirePosition(StringView ANom, int32_t& APosition) override {
    return Lire(ANom, [&](const TColonne& C) { APosition = C.Position; });
  }
  bool LireVisible(StringView ANom, bool& AVisible) override {
    return Lire(ANom, [&](const TColonne& C) { AVisible = C.Visible; });
  }
  bool LireTitre(StringView, String&) override { return false; }
  // True means that the column has a record, not that a sort was written: with only a width
  // stored, ANumero and ASens come back 0.
  bool LireTri(StringView ANom, int32_t& ANumero, bool& AAvecSens, int8_t& ASens) override {
    return Lire(ANom, [&](const TColonne& C) {
      ANumero = C.NumeroTri;
      AAvecSens = C.AvecInterfaceur;
      ASens = C.Sens;
    });
  }
  bool LireValeurAffichage(int32_t& AValeur) override {
    AValeur = ValeurAffichage;
    return true;
  }
  bool LireNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) override {
    ANombreNiveaux = NombreNiveaux;
    ANiveauCourant = NiveauCourant;
    return true;
  }
  void EcrirePosition(StringView ANom, int32_t APosition) override {
    Ecrire(u"position", ANom).Position = APosition;
  }
  void EcrireLargeur(StringView ANom, int32_t ALargeur) override {
    Ecrire(u"largeur", ANom).Largeur = ALargeur;
  }
  void EcrireLargeurMM(StringView ANom, int32_t ALargeurMM) override {
    Ecrire(u"largeurmm", ANom).LargeurMM = ALargeurMM;
  }
  void EcrireVisible(StringView ANom, bool AVisible) override {
    Ecrire(u"visible", ANom).Visible = AVisible;
  }
  void EcrireAutorisee(StringView ANom, bool AAutorisee) override {
    Ecrire(u"autorisee", ANom).Autorisee = AAutorisee;
  }
  void EcrireEditable(StringView ANom, bool AEditable) override {
    Ecrire(u"editable", ANom).Editable = AEditable;
  }
  // List-wide values leave no entry in Ecritures.
  void EcrireValeurAffichage(int32_t AValeur) override { ValeurAffichage = AValeur; }
  void EcrireNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) override {
    NombreNiveaux = ANombreNiveaux;
    NiveauCourant = ANiveauCourant;
  }
  void EcrireTri(StringView ANom, bool AEstCritere, int32_t ANumero, bool AAvecInterfaceur,
                 int8_t ASens) override {
    TColonne& colonne = Ecrire(u"tri", ANom);
    colonne.EstCritere = AEstCritere;
    colonne.NumeroTri = ANumero;
    colonne.AvecInterfaceur = AAvecInterfaceur;
    colonne.Sens = ASens;
  }
  void FinEcriture() override { Terminee = true; }
  void EcrireTitre(StringView, StringView) override {}
  // An unknown name is ignored, and the log keeps the removed column's writes.
  void SupprimerColonne(StringView ANom) override { Colonnes.erase(String(ANom)); }
  void Vider() override { Colonnes.clear(); }
  void GetNomsColonnes(std::vector<String>& ANoms) override {
    ANoms.clear();
    for (const auto& [nom, colonne] : Colonnes) ANoms.push_back(nom);
  }
  int32_t LireDPI() override { return DPI; }
  uint8_t LireFlags() override { return Flags; }

 private:
  // Uses find, not the subscript, so that reading an unknown name creates no record and
  // ColonneConnue stays false for it; the caller's output variables are then left untouched.
  template <class F>
  bool Lire(StringView ANom, F ALire) {
    const auto it = Colonnes.find(String(ANom));
    if (it == Colonnes.end()) return false;
    ALire(it->second);
    return true;
  }
  // With u"largeur" and u"Nom", logs "largeur Nom" and returns that column's record for the caller
  // to fill. The reference stays valid while other columns are added, until this one is erased.
  TColonne& Ecrire(StringView AOperation, StringView ANom) {
    Ecritures.push_back(String(AOperation) + u" " + String(ANom));
    return Colonnes[String(ANom)];
  }
};
