#pragma once

#include <cstdint>
#include <vector>

#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// Short messages (information, error, yes/no confirmation) shown by whatever message service the
// program registered, without knowing how. Without one, or from another thread than the main
// thread, nothing is shown and a fixed answer comes back: a confirmation is answered Yes.

// Modal results and the kinds and buttons the free functions use.
inline constexpr int32_t mrOui = 6;
inline constexpr uint8_t kGenreMessageInformation = 0;
inline constexpr uint8_t kGenreMessageConfirmation = 1;
inline constexpr uint8_t kGenreMessageErreur = 3;
inline constexpr uint16_t kBoutonsOuiNon = 0x0003;
inline constexpr uint16_t kBoutonFermer = 0x0008;

class IGestionMessageSimple : public IInterface {
 public:
  static constexpr TGUID IID{"{EA0808FA-1677-44C4-83C8-C5A7B6E6B68E}"};
  using Parent = IInterface;

  // AControle: a control of the GUI layer to embed, or null.
  virtual int32_t AfficherMessage(bool AAfficher, StringView AMessage, StringView ATitre,
                                  uint8_t AGenre, uint16_t ABoutons, void* AControle,
                                  bool AAjusterLargeur, bool ALibererFenetre,
                                  uint8_t AEtatCaseACocher, uint8_t AOptions) = 0;
  // The message closes itself after ADelai ms.
  virtual int32_t AfficherMessageAvecDelai(StringView AMessage, StringView ATitre, int32_t ADelai,
                                           uint8_t AGenre, uint16_t ABoutons, uint8_t AOption1,
                                           uint8_t AOption2, uint8_t AOption3) = 0;
  virtual bool GetOption() = 0;
};

// The services that display, the top one doing it; a part of the program pushes its own for a
// while.
class IPileGestionMessageSimple : public IGestionMessageSimple {
 public:
  static constexpr TGUID IID{"{14D6721D-98EB-431A-AE2A-FBA1A83AA75E}"};
  using Parent = IGestionMessageSimple;

  virtual void Empiler(const IPtr<IGestionMessageSimple>& AService) = 0;
  // Releases the top entry; nothing happens on an empty stack.
  virtual void Depiler() = 0;
};

// Empty, AfficherMessage answers 6 and AfficherMessageAvecDelai 0. Thread: main thread.
class TPileGestionMessageSimple final
    : public TImplemente<TObjetInterfacable, IPileGestionMessageSimple> {
 public:
  KZ_CLASSE(TPileGestionMessageSimple, TObjetInterfacable)
  // AService is pushed when given.
  explicit TPileGestionMessageSimple(const IPtr<IGestionMessageSimple>& AService);

  int32_t AfficherMessage(bool AAfficher, StringView AMessage, StringView ATitre, uint8_t AGenre,
                          uint16_t ABoutons, void* AControle, bool AAjusterLargeur,
                          bool ALibererFenetre, uint8_t AEtatCaseACocher,
                          uint8_t AOptions) override;
  int32_t AfficherMessageAvecDelai(StringView AMessage, StringView ATitre, int32_t ADelai,
                                   uint8_t AGenre, uint16_t ABoutons, uint8_t AOption1,
                                   uint8_t AOption2, uint8_t AOption3) override;
  bool GetOption() override { return false; }
  void Empiler(const IPtr<IGestionMessageSimple>& AService) override;
  void Depiler() override;

 private:
  std::vector<IPtr<IGestionMessageSimple>> FPile;
};

// The registered stack when called on the main thread; null otherwise.
IPtr<IPileGestionMessageSimple> ServiceMessageSimple();

int32_t AfficherMessageSimple(bool AAfficher, StringView AMessage, StringView ATitre,
                              uint8_t AGenre, uint16_t ABoutons, void* AControle,
                              bool AAjusterLargeur, bool ALibererFenetre, uint8_t AEtatCaseACocher,
                              uint8_t AOptions);
int32_t AfficherMessageSimpleAvecDelai(StringView AMessage, StringView ATitre, int32_t ADelai,
                                       uint8_t AGenre, uint16_t ABoutons, uint8_t AOption1,
                                       uint8_t AOption2, uint8_t AOption3);
int32_t ConfirmationSimple(StringView AMessage, StringView ATitre, uint8_t AOptions = 0);
int32_t InformationSimple(StringView AMessage, StringView ATitre, uint8_t AOptions = 0);
int32_t ErreurSimple(StringView AMessage, uint8_t AOptions = 0);
int32_t ErreurSimpleAvecTitre(StringView AMessage, StringView ATitre, uint8_t AOptions = 0);

// Without a message service (a program without windows), writes ALigne on standard error, which
// the journal keeps; true when written.
bool EcrireSansServiceMessage(StringView ALigne);
