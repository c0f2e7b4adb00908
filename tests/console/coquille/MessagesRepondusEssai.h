#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "CommunProduits/Affichage/Plateforme/Fiches.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"

// The messages of a run: "?" before a question, "!" before a message, answered from the queue
// (No once it is empty).
class TMessagesRepondus final : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
 public:
  TMessagesRepondus() : TImplemente(true) {}
  int32_t AfficherMessage(bool, StringView AMessage, StringView ATitre, uint8_t AGenre, uint16_t,
                          void*, bool, bool, uint8_t, uint8_t) override {
    const bool question = AGenre == kGenreMessageConfirmation;
    Messages.push_back((question ? "?" : "!") + EnUtf8(AMessage));
    Titres.push_back(EnUtf8(ATitre));
    if (!question) return mrOk;
    if (Reponses.empty()) return mrNo;
    const bool oui = Reponses.front();
    Reponses.pop_front();
    if (ApresReponse) ApresReponse();
    return oui ? mrYes : mrNo;
  }
  int32_t AfficherMessageAvecDelai(StringView, StringView, int32_t, uint8_t, uint16_t, uint8_t,
                                   uint8_t, uint8_t) override {
    return 0;
  }
  bool GetOption() override { return false; }

  std::vector<std::string> Messages;
  // The title of each message, in the same order.
  std::vector<std::string> Titres;
  std::deque<bool> Reponses;
  // Run as each answer from the queue is given, when set.
  std::function<void()> ApresReponse;
};

// Registers a service answering from its queue for its lifetime.
class TEnregistrementMessagesRepondus {
 public:
  TEnregistrementMessagesRepondus() {
    TSingletonDictionnaireExtensions::AjouterExtension(
        IPileGestionMessageSimple::IID,
        CreerReference<IPileGestionMessageSimple, TPileGestionMessageSimple>(
            IPtr<IGestionMessageSimple>(Service)));
  }
  ~TEnregistrementMessagesRepondus() {
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
  }
  TEnregistrementMessagesRepondus(const TEnregistrementMessagesRepondus&) = delete;
  TEnregistrementMessagesRepondus& operator=(const TEnregistrementMessagesRepondus&) = delete;

  IPtr<TMessagesRepondus> Service = CreerReference<TMessagesRepondus>();
};
