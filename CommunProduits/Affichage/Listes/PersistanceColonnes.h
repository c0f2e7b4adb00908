#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/Modele/Interfaces.h"

// The saved column settings of one list, keyed by column name: the list writes through it, its
// host reads through it. Widths are pixels at the DPI given; positions count from 1.
class IPersistanceColonnes : public IInterface {
 public:
  static constexpr TGUID IID{"{A1593FB6-86B0-40C6-9D3B-8178F7CCF9CA}"};
  using Parent = IInterface;

  virtual String GetNomListe() = 0;
  virtual void DebutEcriture(int32_t ADPI, uint8_t AFlags) = 0;
  virtual bool ColonneConnue(StringView ANom) = 0;
  virtual bool LireLargeur(StringView ANom, int32_t& ALargeur, int32_t ADPI) = 0;
  virtual bool LireLargeurMM(StringView ANom, int32_t& ALargeurMM) = 0;
  virtual bool LireAutorisee(StringView ANom, bool& AAutorisee) = 0;
  virtual bool LireEditable(StringView ANom, bool& AEditable) = 0;
  virtual bool LirePosition(StringView ANom, int32_t& APosition) = 0;
  virtual bool LireVisible(StringView ANom, bool& AVisible) = 0;
  virtual bool LireTitre(StringView ANom, String& ATitre) = 0;
  // The column's sort criterion.
  virtual bool LireTri(StringView ANom, int32_t& ANumero, bool& AAvecSens, int8_t& ASens) = 0;
  virtual bool LireValeurAffichage(int32_t& AValeur) = 0;
  virtual bool LireNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) = 0;
  virtual void EcrirePosition(StringView ANom, int32_t APosition) = 0;
  virtual void EcrireLargeur(StringView ANom, int32_t ALargeur) = 0;
  virtual void EcrireLargeurMM(StringView ANom, int32_t ALargeurMM) = 0;
  virtual void EcrireVisible(StringView ANom, bool AVisible) = 0;
  virtual void EcrireAutorisee(StringView ANom, bool AAutorisee) = 0;
  virtual void EcrireEditable(StringView ANom, bool AEditable) = 0;
  virtual void EcrireValeurAffichage(int32_t AValeur) = 0;
  virtual void EcrireNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) = 0;
  virtual void EcrireTri(StringView ANom, bool AEstCritere, int32_t ANumero, bool AAvecInterfaceur,
                         int8_t ASens) = 0;
  virtual void FinEcriture() = 0;
  virtual void EcrireTitre(StringView ANom, StringView ATitre) = 0;
  virtual void SupprimerColonne(StringView ANom) = 0;
  virtual void Vider() = 0;
  virtual void GetNomsColonnes(std::vector<String>& ANoms) = 0;
  // The DPI and flags of the last writing.
  virtual int32_t LireDPI() = 0;
  virtual uint8_t LireFlags() = 0;
};
