#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/AbonneGestionRetablissementConnexion.h"
#include "CommunProduits/ServicesServeur/InterfaceGestionMessagesEvenementsReseau.h"

// The network diagnostic a network-event box may offer to run; the console has none.
class IServiceDiagnosticReseau : public IInterface {
 public:
  static constexpr TGUID IID{"{6FD552B3-AE91-45A0-84C2-9608C58F8C88}"};
  using Parent = IInterface;

  virtual void LancerDiagnostic(int32_t AMode) = 0;
};

// An event held back while a connection is being re-established.
class TMessageEvenementReseau final : public TObject {
 public:
  KZ_CLASSE(TMessageEvenementReseau, TObject)
  explicit TMessageEvenementReseau(TypeInfosMessageReseau AInfos) : FInfos(std::move(AInfos)) {}

  const TypeInfosMessageReseau& GetInfos() const { return FInfos; }

 private:
  TypeInfosMessageReseau FInfos;
};

// What a displayer is made with; the console gives none of them.
struct TypeOptionsAfficheurMessagesReseau {
  // Every message as a notification.
  bool ModeNotification = false;
  // With one, every message is a notification too.
  IPtr<IInterface> CibleNotification;
  // Offered by the boxes of the events that ask for it.
  IPtr<IServiceDiagnosticReseau> ServiceDiagnostic;
  // The multicast invoker of IAbonneGestionRetablissementConnexion_ of the code that
  // re-establishes connections.
  IPtr<IInvocateurMultipleInterface> GestionnaireRetablissement;
};

class TAfficheurMessagesEvenementsReseau;
class TCustomForm;

// Tells the displayer when a re-establishment starts and how it ended.
class TAbonneRCAfficheurMessageReseau final : public TAbonneGestionRetablissementConnexion {
 public:
  KZ_CLASSE(TAbonneRCAfficheurMessageReseau, TAbonneGestionRetablissementConnexion)
  TAbonneRCAfficheurMessageReseau(IPtr<IInvocateurMultipleInterface> ASource,
                                  TAfficheurMessagesEvenementsReseau& AAfficheur)
      : TAbonneGestionRetablissementConnexion(std::move(ASource)), FAfficheur(&AAfficheur) {}

  void SurEntreeModeRetablissementConnexion(const IPtr<IInfosRetablissementConnexion>& AInfos,
                                            int32_t ANbMaxSecondes) override;
  void SurSortieModeRetablissementConnexion(
      TypeRaisonSortieModeRetablissementConnexion ARaison,
      const IPtr<IInfosRetablissementConnexion>& AInfos) override;
  // Its displayer is gone: the notices change nothing more.
  void Oublier() { FAfficheur = nullptr; }

 private:
  TAfficheurMessagesEvenementsReseau* FAfficheur;
};

// The console's network events: queued by kind (a lost connection keeps one waiting at most),
// shown one at a time, oldest first, when asked, as a notification, a box offering the network
// diagnostic, or a plain information message. During a re-establishment the first event is held
// back, and queued only when the reconnection failed; the others are dropped.
//
// Thread: main thread.
class TAfficheurMessagesEvenementsReseau final
    : public TImplemente<TObjetInterfacable, IGestionMessagesEvenementsReseau> {
 public:
  KZ_CLASSE(TAfficheurMessagesEvenementsReseau, TObjetInterfacable)
  static constexpr int32_t kDureeNotificationMs = 10000;
  // The modal result of the box's diagnostic button.
  static constexpr int32_t kResultatDiagnostic = 1;

  explicit TAfficheurMessagesEvenementsReseau(TypeOptionsAfficheurMessagesReseau AOptions = {});
  ~TAfficheurMessagesEvenementsReseau() override;

  // Nothing while a message is shown: a box's loop may ask again.
  void AfficherMessageSuivant(TypeGenreMessageReseau AGenre, bool AForcerNotification) override;
  // An event of an unknown kind is dropped.
  void SignalerEvenementReseau(const TypeInfosMessageReseau& AInfos) override;
  bool MessageEnAttente() override { return false; }

  void EntrerRetablissement();
  void SortirRetablissement(TypeRaisonSortieModeRetablissementConnexion ARaison);

  const std::vector<TypeInfosMessageReseau>& GetMessages(TypeGenreMessageReseau AGenre) const {
    return FFiles[static_cast<size_t>(AGenre)];
  }
  const String& GetAdresseDernierServeur() const { return FAdresseDernierServeur; }
  uint16_t GetPortDernierServeur() const { return FPortDernierServeur; }

 private:
  static constexpr size_t kNombreGenres = 3;

  void Afficher(const TypeInfosMessageReseau& AInfos, bool AForcerNotification);
  // True when the user asked for the diagnostic.
  bool AfficherBoiteDiagnostic(const TypeInfosMessageReseau& AInfos);
  void SurClicDiagnostic(TObject* ASender);

  std::array<std::vector<TypeInfosMessageReseau>, kNombreGenres> FFiles;
  bool FAffichageEnCours = false;
  TypeOptionsAfficheurMessagesReseau FOptions;
  String FAdresseDernierServeur;
  uint16_t FPortDernierServeur = 0;
  bool FEnRetablissement = false;
  // The first event of the re-establishment under way.
  std::unique_ptr<TMessageEvenementReseau> FMessageRetenu;
  IPtr<TAbonneRCAfficheurMessageReseau> FAbonneRetablissement;
  TCustomForm* FBoiteDiagnostic = nullptr;  // while shown
  bool FDiagnosticDemande = false;
};
