/*
 * Declares the traces that let the disconnection manager's steps be followed: the start and stop
 * of a watch, the removal of an identifier and a notification. Callers need only the interface;
 * the class joins it to the periodic journal base, to which the texts and their values go.
 */
#pragma once

// The disconnection manager's debugging journal: plain lines stamped with the local time, one file
// a day in "GestionDeconnexions", 5 MiB in all. Silent until activated through the journals'
// administration.

#include "CommunProduits/Application/Diagnostics/JournalCommun.h"

class IJournalGestionDeconnexions : public IInterface {
 public:
  static constexpr TGUID IID{"{53EE188D-C1E4-47C3-81CB-8C2ACD1D4821}"};
  using Parent = IInterface;

  // AServeur puts "Serveur" or "Client" in the traced class name. ATexte closes the line; when it
  // is empty, a space still follows the parenthesis.
  virtual void TracerDemarrerSurveillance(bool AServeur, const TGUID& AIdentifiant,
                                          const TGUID& AInterlocuteur, StringView ATexte) = 0;
  // Differs from the start trace by the method name alone, so equal arguments let the two lines be
  // paired.
  virtual void TracerArreterSurveillance(bool AServeur, const TGUID& AIdentifiant,
                                         const TGUID& AInterlocuteur, StringView ATexte) = 0;
  virtual void TracerSuppressionIdentifiantImage(const TGUID& AIdentifiant) = 0;
  virtual void TracerNotification(const TGUID& AInterlocuteur) = 0;
};

class TJournalGestionDeconnexions final
    : public TImplemente<TJournalHttpPeriodiqueSimple, IJournalGestionDeconnexions> {
 public:
  KZ_CLASSE(TJournalGestionDeconnexions, TJournalHttpPeriodiqueSimple)
  // ADossierJournaux: the relay's journals folder.
  explicit TJournalGestionDeconnexions(StringView ADossierJournaux);

  void TracerDemarrerSurveillance(bool AServeur, const TGUID& AIdentifiant,
                                  const TGUID& AInterlocuteur, StringView ATexte) override;
  void TracerArreterSurveillance(bool AServeur, const TGUID& AIdentifiant,
                                 const TGUID& AInterlocuteur, StringView ATexte) override;
  void TracerSuppressionIdentifiantImage(const TGUID& AIdentifiant) override;
  void TracerNotification(const TGUID& AInterlocuteur) override;

 private:
  // AMethode goes into the line as given, after the class name and a dot.
  void TracerSurveillance(StringView AMethode, bool AServeur, const TGUID& AIdentifiant,
                          const TGUID& AInterlocuteur, StringView ATexte);
};
