#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/InvocateursMultiples.h"
#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "relay/base/Fichier/FichierNetBase.h"

class TBaseXi;
class TNetBase;
class TGestionnaireInvocateursMultiples;

// What a database object tells its subscribers (TEvenementNetBase), in this order.
enum class TypeEvenementNetBase : uint8_t {
  evt_NomBaseChange,
  evt_ChargementBaseChange,
  evt_AvantLectureDonnees,
  evt_FinLectureParametresBase,
  evt_FinLectureDonnees,
  evt_FinLectureBase,
  evt_FinLectureParametresUtilisateurs,
  evt_DebutEnregistrerSous,
  evt_FinEnregistrerSous,
  evt_DebutEnregistrerParametresUtilisateur,
  evt_DebutEnregistrer,
  evt_FinEnregistrer,
  evt_AvantEcritureBase,
  evt_AvantFermetureBase,
  evt_ApresFermetureBase,
  evt_DestructionBase,
  evt_GestionProxiesSurOuvertureBase,
  evt_ReussiteEcritureBase,
  evt_EchecEcritureBase,
  evt_ChangementIdentifiantBase,
  evt_InitialisationParametresUtilisateurs
};

// Subscribers register with the database's event dispatcher (GetInvocateur<TEvenementNetBase>).
using TEvenementNetBase = TDelegue<void(TNetBase&, TypeEvenementNetBase)>;

// The work session of a database: begun when its content must be saved, ended by a save.
class ISessionDeTravail : public IInterface {
 public:
  static constexpr TGUID IID{"{ABDCEADC-0EEF-4706-AD17-CE837023DE36}"};
  using Parent = IInterface;

  virtual void Terminer() = 0;
  virtual void Demarrer() = 0;
  virtual bool EstDemarree() = 0;
};

// Whether a command controller is attached to the database, and whether it is active.
class IControleBase : public IInterface {
 public:
  static constexpr TGUID IID{"{1CD102C6-5150-4AA3-910F-4811F606704D}"};
  using Parent = IInterface;

  virtual bool EstControlee() = 0;
  virtual bool ControleurActif() = 0;
  virtual void ActiverControleur(bool AActif) = 0;
};

// Receives the commands a transaction produced, to write them into the database's file.
class IEcrivainDirectCommandesModifications : public IInterface {
 public:
  static constexpr TGUID IID{"{6B0E3A55-8E11-4F0B-9B7E-2C54B1C9D3A1}"};
  using Parent = IInterface;

  virtual void EcrireCommandes(std::span<const TypeCommandeSerialisee> ACommandes) = 0;
};

// Receives the commands a transaction produced, to send them to the replicas; AIdSource is the
// database's own endpoint.
class INotifiantCommandesModifications : public IInterface {
 public:
  static constexpr TGUID IID{"{0D7C5E2B-31A4-4C8E-A0F6-95B2D8E4C7F3}"};
  using Parent = IInterface;

  virtual void NotifierCommandes(std::span<const TypeCommandeSerialisee> ACommandes,
                                 const TGUID& AIdSource) = 0;
};

// Told how each attempt to open a database file in a mode went; may raise to stop the open.
class IGestionResultatVerrouillageFichier : public IInterface {
 public:
  static constexpr TGUID IID{"{07A57DA9-114D-4937-9740-AE1461CDF69C}"};
  using Parent = IInterface;

  // ASuivant: the next mode to be tried, GOF_Aucun after the last.
  virtual void SurEchecVerrouillage(TNetBase& ABase, TypeModeOuvertureFichier AMode,
                                    TypeModeOuvertureFichier ASuivant,
                                    TFichierNetBase& AFichier) = 0;
  virtual void SurReussiteVerrouillage(TNetBase& ABase, TypeModeOuvertureFichier AMode) = 0;
};

// Asked, once a file opened in a writing mode, whether to abandon the open for a backup's sake.
class IVerificationRecuperationBackup : public IInterface {
 public:
  static constexpr TGUID IID{"{5C1A2F4E-7B39-4D62-8E05-A1C3F9D7B246}"};
  using Parent = IInterface;

  // True to abandon, with AMessage.
  virtual bool AbandonnerPourRecuperation(const String& ANomFichier, String& AMessage) = 0;
};

// Everything that depends on the kind of database, supplied by whoever instantiates it.
class IPersonnalisationNetBase : public IInterface {
 public:
  static constexpr TGUID IID{"{45DFB8A5-6756-4C53-9ECA-E6CB874A16B4}"};
  using Parent = IInterface;

  virtual IPtr<IContexteSerialisation> CreerContexteSerialisation(TNetBase& ABase) = 0;
  // The file's extension ("" keeps the name's).
  virtual String ExtensionFichier(TNetBase& ABase) = 0;
  virtual void ModesOuvertureParDefaut(TNetBase& ABase,
                                       std::vector<TypeModeOuvertureFichier>& AModes) = 0;
  virtual IPtr<ISessionDeTravail> CreerSessionDeTravail(TGestionnaireInvocateursMultiples& AEvenements,
                                                        TNetBase& ABase,
                                                        IControleBase& AControle) = 0;
  virtual void SurOuvertureBase(TNetBase& ABase) = 0;
  virtual void SurFinLectureReplique(TNetBase& ABase) = 0;
  virtual void SurDetachementBase(TNetBase& ABase) = 0;
  virtual void SurFermetureBase(TNetBase& ABase) = 0;
  // Lives as long as the customisation.
  virtual const TListeNetFormatterClass* GetListeNetFormatterClass() = 0;
  virtual bool AccepteModifications(TNetBase& ABase) = 0;
  virtual void AvantPreparation(TNetBase& ABase) = 0;
  virtual IPtr<IDebugNetBase> GetObservateurEcriture() = 0;
  virtual void SurVerrouillageMAJ(TNetBase& ABase) = 0;
};
