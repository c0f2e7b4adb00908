/*
 * Lets a test read the simple messages that code under test would show. One class plays the
 * message service and records the calls; the other puts it in the extension dictionary on
 * construction and removes it on destruction.
 */
#pragma once

#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

// The simple-message service of a test: records "title|message" of each message shown, answers
// Reponse (0 unless the test sets it).
// Registered while the object that Enregistrer gives lives.
class TMessagesSimplesEssai final : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TMessagesSimplesEssai() : TImplemente(true) {}
  int32_t AfficherMessage(bool, StringView AMessage, StringView ATitre, uint8_t, uint16_t, void*,
                          bool, bool, uint8_t, uint8_t) override {
    Messages.push_back(EnUtf8(ATitre) + "|" + EnUtf8(AMessage));
    return Reponse;
  }
  int32_t AfficherMessageAvecDelai(StringView, StringView, int32_t, uint8_t, uint16_t, uint8_t,
                                   uint8_t, uint8_t) override {
    // The timed variant leaves no record and ignores Reponse.
    return 0;
  }
  bool GetOption() override { return false; }

  std::vector<std::string> Messages;
  int32_t Reponse = 0;
};

// Registers a recording service for its lifetime.
class TEnregistrementMessagesEssai {
 public:
  TEnregistrementMessagesEssai() : Service(CreerReference<TMessagesSimplesEssai>()) {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(Service)));
  }
  ~TEnregistrementMessagesEssai() {
    // Removal goes by interface identifier, not by the instance added, so two registrations should
    // not overlap.
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  // A copy's destructor would remove the registration while the first object still counts on it.
  TEnregistrementMessagesEssai(const TEnregistrementMessagesEssai&) = delete;
  TEnregistrementMessagesEssai& operator=(const TEnregistrementMessagesEssai&) = delete;

  const std::vector<std::string>& Messages() const { return Service->Messages; }

  // A reference of its own, through which a test can also set Reponse.
  IPtr<TMessagesSimplesEssai> Service;
};
