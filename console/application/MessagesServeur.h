#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Communication/Interlocuteurs/InterfacesInterlocuteur.h"
#include "CommunProduits/ServicesServeur/Administration/InterfaceNotificationMessagesServeur.h"
#include "console/application/GestionServeurAdministre.h"

// One message a server pushed, as it waits to be shown.
struct TypeMessagesServeur {
  String Message;
  String Titre;
  // Tick of its reception: its age never depends on the wall clock.
  int64_t Date = 0;
  bool FormatHTML = false;
};

// The messages a server pushed, oldest first, kept for 20 s at most: a message whose age in
// whole seconds reaches 21 is dropped at the next addition or extraction. Each arrival forces a
// refresh of the entity, whose displayer shows it. Attached to the entity, which owns it and
// outlives it; never freed at its last release.
//
// Thread: main thread.
class TGestionASMessages : public TImplemente<TObjetInterfacable, INotificationMessagesServeur> {
 public:
  KZ_CLASSE(TGestionASMessages, TObjetInterfacable)
  static constexpr int64_t kAgeMaximalSecondes = 21;

  void SurAjoutMessage(const String& AMessage, const String& ATitre, bool AFormatHTML) override;
  // The oldest message, removed; false when none is left.
  bool ExtraireMessage(TypeMessagesServeur& AMessage);
  const std::vector<TypeMessagesServeur>& GetMessages() const { return FMessages; }

 protected:
  explicit TGestionASMessages(TEntiteAdministrable& AEntite);

  TEntiteAdministrable& FEntite;

 private:
  void PurgerVieuxMessages();

  std::vector<TypeMessagesServeur> FMessages;
};

// The queue of a managed server, subscribed to the server's notifications through the console's
// interlocutor of the link, from its creation to its end.
class TGestionASMessagesServeur final : public TGestionASMessages {
 public:
  KZ_CLASSE(TGestionASMessagesServeur, TGestionASMessages)
  TGestionASMessagesServeur(TEntiteAdministrable& AEntite,
                            IPtr<IInterlocuteur> AInterlocuteurConsole);

 protected:
  // Before the count is checked: the notifications' invoker holds it until then.
  void AvantDestruction() override;

 private:
  IPtr<IInterlocuteur> FInterlocuteurConsole;
};

// Shows the queued messages of its entity, one after the other, each closing itself after 10 s,
// while the entity is the active one and no remote call waits; the main window minimised, they
// are dropped. A refresh during a message's showing shows nothing more. Attached to the entity and
// refreshed with its ordinary list; never freed at its last release.
//
// Thread: main thread.
class TAfficheurMessagesServeurAS final : public TImplemente<TObjetInterfacable, IActualisable> {
 public:
  KZ_CLASSE(TAfficheurMessagesServeurAS, TObjetInterfacable)
  static constexpr int32_t kDureeAffichageMs = 10000;

  explicit TAfficheurMessagesServeurAS(TGestionServeurAdministre& AEntite);

  void Actualiser() override;

 private:
  void AfficherMessagesEnAttente();

  TGestionServeurAdministre& FEntite;
  bool FAffichageEnCours = false;
};

// The two message objects attached to AEntite, which owns them from then on; the queue listens on
// AInterlocuteurConsole, the console's interlocutor of the link.
void AttacherMessagesServeur(TGestionServeurAdministre& AEntite,
                             const IPtr<IInterlocuteur>& AInterlocuteurConsole);
