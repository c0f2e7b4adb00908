#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "CommunProduits/Base/String.h"
#include "CommunProduits/Objets/Modele/Objet.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Objets/Nombres/Octets.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Objets/TypeInfo/TypeInfo.h"
#include "CommunProduits/Serialisation/ContexteSerialisation.h"
#include "CommunProduits/Serialisation/Encodage.h"
#include "CommunProduits/Serialisation/Flux.h"

class IFormatter;

// What the reads of one formatter may allocate in all (one message: a reader reused over the same
// bytes restarts with TCustomFormateur::RelireDepuis): kFacteurBudgetLecture times the size of its
// stream, plus kMargeBudgetLecture. Each read counts what it sizes in memory for what it reads: a
// string its characters (beyond those the string object holds itself), a byte block its bytes, a
// dynamic array its elements at their size in memory, an object its instance; the value holding
// each (an array element, a record field, a parameter) is counted by whoever sized it.
inline constexpr uint64_t kFacteurBudgetLecture = 4;
inline constexpr uint64_t kMargeBudgetLecture = 64 * 1024;

// Options of the values written by type description (EcrireValeur / LireValeur).
enum class OptionsValeur : uint8_t {
  Aucune = 0,
  ParNom = 1,    // enumerations and sets by their element names, even where a formatter has a
                 // more compact form
  Tolerant = 2,  // reading: an enumeration value outside its type or an unknown name does not fail
};
constexpr OptionsValeur operator|(OptionsValeur A, OptionsValeur B) {
  return static_cast<OptionsValeur>(static_cast<uint8_t>(A) | static_cast<uint8_t>(B));
}
constexpr bool Contient(OptionsValeur AOptions, OptionsValeur AOption) {
  return (static_cast<uint8_t>(AOptions) & static_cast<uint8_t>(AOption)) != 0;
}

// A format class: which of an object's format markers a serialisation uses. Format classes are
// static objects without state (one per class, derived from its parent class), with class
// methods only; a pointer to one is the platform's class reference.
class TCustomFormatSerialisation {
 public:
  virtual void Serialiser(IInterface* AInstance, IFormatter& AFormateur) const = 0;
  virtual void Deserialiser(IInterface* AInstance, IFormatter& AFormateur) const = 0;

  // The object's IInterface through the virtual operation; nothing when it has none.
  void SerialiserObjet(TObject* AObjet, IFormatter& AFormateur) const;
  void DeserialiserObjet(TObject* AObjet, IFormatter& AFormateur) const;

 protected:
  ~TCustomFormatSerialisation() = default;
};
using TypeClasseFormatSerialisation = const TCustomFormatSerialisation*;

// Writes and reads a value of any described type; reached through GetMethodesParametrees.
class TMethodesParametreesFormateur {
 public:
  virtual void EcrireValeur(const void* AValeur, OptionsValeur AOptions,
                            const TTypeInfo& AType) = 0;
  virtual void LireValeur(void* AValeur, OptionsValeur AOptions, const TTypeInfo& AType) = 0;

  template <TypeDecrit T>
  void Ecrire(const T& AValeur, OptionsValeur AOptions = OptionsValeur::Aucune) {
    EcrireValeur(&AValeur, AOptions, TypeInfoDe<T>());
  }
  template <TypeDecrit T>
  T Lire(OptionsValeur AOptions = OptionsValeur::Aucune) {
    T valeur{};
    LireValeur(&valeur, AOptions, TypeInfoDe<T>());
    return valeur;
  }

 protected:
  ~TMethodesParametreesFormateur() = default;
};

// The reader and writer of typed values, objects and named elements. Every write has a read twin
// that consumes exactly what it wrote; readers repeat the writers' order. Element operations give
// names to the text forms and write nothing in the binary form.
class IFormatter : public IInterface {
 public:
  static constexpr TGUID IID{"{C69B3581-A8CD-40B4-A22A-2E1B4DFB30B3}"};
  using Parent = IInterface;

  virtual TFlux& GetFlux() = 0;
  virtual TMethodesParametreesFormateur& GetMethodesParametrees() = 0;
  virtual const TEncodage& GetEncodage() = 0;
  virtual void SetEncodage(const TEncodage& AEncodage) = 0;
  virtual IPtr<IContexteSerialisation> GetContexte() = 0;
  virtual void SetContexte(IPtr<IContexteSerialisation> AContexte) = 0;
  virtual void EcrireBooleen(bool AValeur) = 0;
  virtual bool LireBooleen() = 0;
  virtual void EcrireEntier8(int8_t AValeur) = 0;
  virtual int8_t LireEntier8() = 0;
  virtual void EcrireEntier16(int16_t AValeur) = 0;
  virtual int16_t LireEntier16() = 0;
  virtual void EcrireEntier32(int32_t AValeur) = 0;
  virtual int32_t LireEntier32() = 0;
  virtual void EcrireEntier64(int64_t AValeur) = 0;
  virtual int64_t LireEntier64() = 0;
  // Second names of EcrireEntier32 / LireEntier32.
  virtual void EcrireEntier(int32_t AValeur) = 0;
  virtual int32_t LireEntier() = 0;
  virtual void EcrireNaturel8(uint8_t AValeur) = 0;
  virtual uint8_t LireNaturel8() = 0;
  virtual void EcrireNaturel16(uint16_t AValeur) = 0;
  virtual uint16_t LireNaturel16() = 0;
  virtual void EcrireNaturel32(uint32_t AValeur) = 0;
  virtual uint32_t LireNaturel32() = 0;
  virtual void EcrireNaturel64(uint64_t AValeur) = 0;
  virtual uint64_t LireNaturel64() = 0;
  // Second names of EcrireNaturel32 / LireNaturel32.
  virtual void EcrireCardinal(uint32_t AValeur) = 0;
  virtual uint32_t LireCardinal() = 0;
  virtual void EcrireReelSimple(float AValeur) = 0;
  virtual float LireReelSimple() = 0;
  virtual void EcrireReel(double AValeur) = 0;
  virtual double LireReel() = 0;
  // AEstUTC tells the text forms whether the value is UTC; the binary form ignores it.
  virtual void EcrireDateHeure(TDateTime AValeur, bool AEstUTC) = 0;
  virtual TDateTime LireDateHeure(bool AEstUTC) = 0;
  virtual void EcrireCaractere(char16_t AValeur) = 0;
  virtual char16_t LireCaractere() = 0;
  virtual void EcrireChaine(StringView AValeur) = 0;
  virtual String LireChaine() = 0;
  // A class as its meta-information; null as none.
  virtual void EcrireClasse(const TClasse* AClasse) = 0;
  virtual const TClasse* LireClasse() = 0;
  virtual void EcrireGuid(const TGUID& AValeur) = 0;
  virtual TGUID LireGuid() = 0;
  virtual void EcrireOctets(std::span<const uint8_t> AValeur) = 0;
  virtual TBytes LireOctets() = 0;
  virtual void EcrireTableauEntiers(std::span<const int32_t> AValeur) = 0;
  virtual std::vector<int32_t> LireTableauEntiers() = 0;
  virtual void EcrireTableauCardinaux(std::span<const uint32_t> AValeur) = 0;
  virtual std::vector<uint32_t> LireTableauCardinaux() = 0;
  // A raw area of a known size, without count.
  virtual void EcrireTampon(const void* AAdresse, size_t ATaille) = 0;
  virtual void LireTampon(void* AAdresse, size_t ATaille) = 0;
  virtual void DebutElementEcriture(StringView ANom) = 0;
  virtual void DebutElementLecture(StringView ANom) = 0;
  virtual void FinElementEcriture() = 0;
  virtual void FinElementLecture() = 0;
  // An object with its class meta-information, then what AFormat makes it write; null as "NIL".
  virtual void EcrireObjetInterface(IInterface* AInstance,
                                    TypeClasseFormatSerialisation AFormat) = 0;
  // The new object read, held by the reference returned (null for "NIL"); one whose interfaces
  // are not counted (a serialisable exception) lives as long as the formatter.
  virtual IPtr<IInterface> LireObjetInterface(TypeClasseFormatSerialisation AFormat) = 0;
  // AObjet must implement IInterface.
  virtual void EcrireObjet(TObject* AObjet, TypeClasseFormatSerialisation AFormat) = 0;
  // The new object read, owned by the caller (null for "NIL").
  virtual TObjetPossede LireObjet(TypeClasseFormatSerialisation AFormat) = 0;
  // Room in the stream for ATaille more bytes.
  virtual void ReserverCapacite(uint64_t ATaille) = 0;
  // Counts ATaille bytes that a read is about to allocate against the formatter's budget (above);
  // one that would pass it raises Exception "Erreur de lecture du flux" instead.
  virtual void ImputerAllocation(uint64_t ATaille) = 0;
};
