#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Application/PieceJointeCourrierAssistance.h"
#include "CommunProduits/Objets/Declarations/FiltresFichiers.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The user's own files joined to a support message, sent as one attachment: a zip archive
// "PiecesJointesUtilisateur.zip" of the selected files, or a single chosen zip as it is. Only some
// document types are accepted, and the archive must stay within 8 000 000 bytes. Main thread.

class IPieceJointeFichiersLibres : public IPieceJointeCourrierAssistance {
 public:
  static constexpr TGUID IID{"{192C0B3E-C3C7-4FA2-A6E7-AA1972122389}"};
  using Parent = IPieceJointeCourrierAssistance;

  // The open dialog's filter text of the accepted types.
  virtual String GetFiltre() = 0;
  // Builds the archive in memory: true within GetTailleMax bytes.
  virtual bool TailleAcceptable() = 0;
  virtual int32_t GetTailleMax() = 0;
  // The first file of exactly that path.
  virtual void Deselectionner(StringView AChemin) = 0;
  // A file of another type is ignored; a path already there is selected again.
  virtual void Ajouter(StringView AChemin) = 0;
  virtual std::vector<IPtr<IPieceJointeCourrierAssistance>> GetPiecesJointes() = 0;
};

// One chosen file, read whole, sharing it with readers only.
class TPieceJointeFichierLibre final
    : public TImplemente<TObjetInterfacable, IPieceJointeCourrierAssistance> {
 public:
  KZ_CLASSE(TPieceJointeFichierLibre, TObjetInterfacable)
  explicit TPieceJointeFichierLibre(StringView AChemin)
      : TImplemente(true), FChemin(AChemin) {}

  bool GetSelectionnee() override { return FSelectionnee; }
  void SetSelectionnee(bool AValeur) override { FSelectionnee = AValeur; }
  bool EstActivee() override { return true; }
  bool AvecCaseACocher() override { return false; }
  // The file name.
  String GetLibelle() override;
  // The full path.
  String GetNomFichier() override { return FChemin; }
  bool EcrireContenu(TFlux& AFlux) override;

 private:
  String FChemin;
  bool FSelectionnee = true;
};

class TPieceJointeFichiersLibres final
    : public TImplemente<TObjetInterfacable, IPieceJointeFichiersLibres> {
 public:
  KZ_CLASSE(TPieceJointeFichiersLibres, TObjetInterfacable)
  TPieceJointeFichiersLibres();

  // At least one file is selected.
  bool GetSelectionnee() override;
  void SetSelectionnee(bool) override {}
  bool EstActivee() override { return true; }
  bool AvecCaseACocher() override { return false; }
  String GetLibelle() override { return u"PiecesJointesUtilisateur"; }
  String GetNomFichier() override { return u"PiecesJointesUtilisateur.zip"; }
  // True only when every selected file was read and at least one was; a single listed zip that
  // opens with entries goes as it is.
  bool EcrireContenu(TFlux& AFlux) override;

  String GetFiltre() override { return FFiltres.ConstruireChaineFiltre(); }
  bool TailleAcceptable() override;
  int32_t GetTailleMax() override { return kTailleMax; }
  void Deselectionner(StringView AChemin) override;
  void Ajouter(StringView AChemin) override;
  std::vector<IPtr<IPieceJointeCourrierAssistance>> GetPiecesJointes() override;

  static constexpr int32_t kTailleMax = 8000000;

 private:
  TypeDefinitionsFiltre FFiltres;
  std::vector<IPtr<TPieceJointeFichierLibre>> FPiecesJointes;
};
