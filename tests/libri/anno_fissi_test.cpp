// The shortest sequences the random year found, kept: each broke a check of the legal books.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <span>
#include <sstream>
#include <string>

#include "libri/anno.h"

namespace {

const bool in_memoria = [] {
    if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
    return true;
}();

// The year's options on the first line, then one step a line.
libri::Anno anno(const std::string& testo) {
    std::istringstream in(testo);
    std::string riga;
    libri::Anno a;
    std::getline(in, riga);
    a.trimestrale = riga.find("trimestrale") != std::string::npos;
    a.aprile = riga.find("aprile") != std::string::npos;
    while (std::getline(in, riga)) {
        if (riga.empty()) continue;
        const auto p = libri::leggi_passo(riga);
        EXPECT_TRUE(p) << riga;
        if (p) a.passi.push_back(*p);
    }
    return a;
}

struct Caso {
    const char* caso;
    const char* passi;
};

// Each sequence run: none may break a check.
void corri(std::span<const Caso> casi) {
    for (const Caso& x : casi) {
        SCOPED_TRACE(x.caso);
        const libri::Esito e = libri::esegui(anno(x.passi));
        std::string diario;
        for (const std::string& d : e.diario) diario += "  " + d + "\n";
        EXPECT_FALSE(e.rotto) << e.invariante << " (passo " << e.passo << "): " << e.dettaglio << "\n" << diario;
    }
}

TEST(AnnoFisso, TheSequencesFoundKeepEveryBookWhole) {
    const Caso casi[] = {
        {"the other PC deletes a purchase the journal's print in progress shows",
         "mensile\n"
         "acquisto tardi 31918 63663\n"
         "giornale-altrove tardi 15833 25107\n"},
        {"a purchase saved late into January's register is settled by the first quarter",
         "trimestrale\n"
         "registro ora 80068 56919\n"
         "acquisto tardi 15822 29837\n"
         "liquidazione tardi 5405 45222\n"},
        {"a credit note saved late after the quarter's settlement is taken by the journal's next print",
         "trimestrale\n"
         "giornale tardi 4007 51620\n"
         "liquidazione ora 93091 41519\n"
         "acquisto ora 66750 9530\n"
         "nota-credito tardi 4216 54594\n"
         "giornale tardi 23628 25784\n"},
        {"a deferred sale collected before its date, books begun in April",
         "mensile aprile\n"
         "vendita ora 55794 87228\n"
         "incasso tardi 7102 7625\n"},
        {"a deferred purchase paid before its date, moved to the journal's last day, settled by no quarter",
         "trimestrale aprile\n"
         "acquisto ora 65360 3019\n"
         "giornale ora 53797 44272\n"
         "giornale-altrove tardi 37321 69830\n"
         "acquisto ora 95605 98721\n"
         "pagamento tardi 87705 32804\n"},
        {"a deferred sale of October collected in April: the fourth quarter goes out without it",
         "trimestrale aprile\n"
         "liquidazione tardi 99049 12701\n"
         "liquidazione ora 17376 4935\n"
         "vendita ora 53562 80673\n"
         "incasso tardi 21975 72565\n"},
        {"a line entered by hand that the register's print holds is refused before the annulment's question",
         "mensile aprile\n"
         "riga-manuale ora 61630 42333\n"
         "registro ora 31926 98914\n"
         "annulla-documento ora 25552 33751\n"},
        {"receipts whose cash line was annulled alone are revised to the date the settlement names",
         "trimestrale\n"
         "liquidazione ora 78298 45525\n"
         "corrispettivo tardi 2366 60338\n"
         "annulla-riga tardi 10340 45855\n"},
        {"a sale whose customer line was annulled alone is revised to the date the books name",
         "mensile\n"
         "registro tardi 28113 37444\n"
         "vendita tardi 95408 34145\n"
         "annulla-riga tardi 71597 1500\n"},
        {"a payment's giro line annulled alone: its item, reopened, is paid again on the date the books name",
         "mensile\n"
         "acquisto tardi 41073 87672\n"
         "pagamento tardi 34275 5800\n"
         "vendita ora 47011 53932\n"
         "acquisto ora 10580 18195\n"
         "generico tardi 52327 74431\n"
         "generico tardi 52769 33886\n"
         "elimina tardi 56174 12602\n"
         "acquisto tardi 48139 57800\n"
         "vendita tardi 93436 20862\n"
         "acquisto ora 24981 45291\n"
         "liquidazione ora 74142 13257\n"
         "pagamento ora 98766 69689\n"
         "pagamento tardi 51985 3110\n"
         "acquisto ora 70365 10218\n"
         "generico ora 10565 57952\n"
         "rivedi tardi 60341 27288\n"
         "acquisto tardi 13107 56650\n"
         "vendita tardi 91226 4539\n"
         "acquisto ora 77120 48533\n"
         "pagamento ora 76076 40376\n"
         "vendita tardi 19736 65417\n"
         "pagamento tardi 79250 50081\n"
         "acquisto tardi 48617 8467\n"
         "acquisto ora 96072 75418\n"
         "incasso tardi 6026 90479\n"
         "acquisto tardi 33440 83726\n"
         "annulla-riga ora 93550 81602\n"},
        {"a purchase whose supplier line was annulled alone is revised to the date the books name",
         "trimestrale\n"
         "registro tardi 55920 85143\n"
         "vendita ora 37943 81619\n"
         "acquisto ora 66674 10656\n"
         "acquisto tardi 2153 21982\n"
         "vendita ora 13657 96711\n"
         "annulla-riga ora 51831 80609\n"
         "pagamento ora 31294 5731\n"
         "annulla-riga tardi 26909 76294\n"},
        {"a late sale whose lines were all annulled one by one is annulled and registered again",
         "mensile aprile\n"
         "liquidazione ora 66261 79737\n"
         "vendita tardi 20778 88883\n"
         "annulla-riga ora 63708 54592\n"
         "annulla-riga tardi 8623 91991\n"
         "annulla-riga tardi 42851 85678\n"},
        {"a settled quarter printed again with a sale found late in it, which the next quarter waits for",
         "trimestrale\n"
         "liquidazione ora 41548 15183\n"
         "riga-manuale tardi 66489 53944\n"
         "ristampa-liquidazione tardi 7844 50381\n"},
        {"a settled month printed again with receipts found late in it, books begun in April",
         "mensile aprile\n"
         "liquidazione ora 90251 69350\n"
         "corrispettivo tardi 21908 94433\n"
         "ristampa-liquidazione tardi 77923 55059\n"},
        {"a sale whose customer's line was annulled alone revised to the date named, its customer typed again",
         "trimestrale\n"
         "vendita tardi 81773 71661\n"
         "annulla-documento tardi 90211 55323\n"
         "registro tardi 38949 40728\n"
         "annulla-riga tardi 68300 13650\n"},
        {"a paid due date whose payment the year's end annulled goes with its purchase's revision",
         "trimestrale\n"
         "salva-altrove ora 49100 83130\n"
         "acquisto-condiviso tardi 83815 67091\n"
         "pagamento ora 75706 61351\n"},
    };
    corri(casi);
}

// The sequences below broke a check of money through faults of the engine.

// A paid or collected deferred document revised or deleted leaves its payment's VAT behind.
TEST(AnnoFisso, APaidDeferredDocumentChangedTakesItsPaymentsVatAlong) {
    const Caso casi[] = {
        {"a collected deferred sale revised to a later date",
         "trimestrale\n"
         "vendita ora 43889 87342\n"
         "incasso tardi 14499 25811\n"
         "rivedi tardi 57725 97962\n"},
        {"a paid deferred purchase revised to the date the journal names",
         "mensile\n"
         "giornale tardi 26797 86257\n"
         "acquisto tardi 6637 76323\n"
         "pagamento ora 65413 43429\n"},
        {"a deferred purchase in instalments, one paid, revised",
         "trimestrale\n"
         "acquisto-condiviso tardi 35940 20855\n"
         "pagamento ora 94120 83927\n"
         "modifica-pagato ora 4589 66201\n"},
        {"a paid deferred purchase deleted",
         "mensile\n"
         "acquisto tardi 77374 77913\n"
         "pagamento ora 18270 73508\n"
         "elimina tardi 54944 61512\n"},
    };
    corri(casi);
}

// The register lines of a collected deferred sale annulled took its item and left the collection's VAT: refused
// while the collection stands, and at the year's end the collection is annulled first, as the refusal says.
TEST(AnnoFisso, ACollectedSalesRegisterLinesAreAnnulledOnlyAfterItsCollection) {
    const Caso casi[] = {
        {"the register lines of a collected deferred sale entered by hand annulled",
         "trimestrale\n"
         "riga-manuale tardi 98493 61435\n"
         "incasso tardi 84091 48033\n"
         "annulla-documento ora 56420 33902\n"},
        {"the same, collected before its document's date",
         "mensile\n"
         "riga-manuale tardi 1459 79600\n"
         "incasso ora 17432 52802\n"
         "annulla-documento ora 51482 60848\n"},
    };
    corri(casi);
}

// A period settled for good worked out again from today's VAT codes; a document read again by a code changed after
// it was registered.
TEST(AnnoFisso, ASettledPeriodKeepsItsFiguresWhenACodeChanges) {
    const Caso casi[] = {
        {"a purchase's code made non-deductible after its quarter was settled",
         "trimestrale\n"
         "acquisto-condiviso ora 5388 66319\n"
         "liquidazione ora 39433 94509\n"
         "codice-iva tardi 87549 10974\n"},
        {"a deferred purchase registered non-deductible, its code made deductible before its quarter",
         "trimestrale aprile\n"
         "codice-iva tardi 12531 68278\n"
         "acquisto-condiviso tardi 20157 79620\n"
         "codice-iva tardi 49066 96388\n"},
        {"a late purchase's code made non-deductible before the revision to the date named",
         "trimestrale\n"
         "liquidazione tardi 10867 55133\n"
         "acquisto-condiviso tardi 10772 97807\n"
         "codice-iva tardi 75378 64804\n"},
    };
    corri(casi);
}

// A late document collected in January of the next year: the year's end annuls that collection in the next year,
// as the refusal names it, and then moves the document (or annuls its register lines entered by hand).
TEST(AnnoFisso, ACollectionOfTheNextYearIsAnnulledThereWhenTheYearsEndAsks) {
    const Caso casi[] = {
        {"a late deferred sale, one of its lines annulled alone",
         "mensile aprile\n"
         "generico tardi 67585 51133\n"
         "acquisto ora 38072 24725\n"
         "registro ora 66223 88867\n"
         "rivedi ora 7431 2775\n"
         "vendita ora 3837 1702\n"
         "vendita tardi 51585 14886\n"
         "corrispettivo tardi 4184 98657\n"
         "annulla-riga ora 39266 60351\n"
         "anno-dopo ora 41802 54093\n"},
        {"a late deferred sale line entered by hand",
         "mensile\n"
         "registro tardi 60327 30528\n"
         "vendita ora 91644 96174\n"
         "riga-manuale tardi 50631 84100\n"
         "vendita ora 53402 3072\n"
         "anno-dopo ora 29014 29635\n"},
        {"two late purchases of one supplier with one number and date, one paid in the next year: the payment, "
         "which names both, annulled there reopens the item it paid",
         "trimestrale\n"
         "vendita tardi 43044 32249\n"
         "vendita tardi 70555 43594\n"
         "registro ora 42808 93640\n"
         "vendita tardi 80046 77915\n"
         "acquisto-condiviso tardi 25125 51732\n"
         "acquisto-condiviso tardi 61520 17258\n"
         "anno-dopo ora 62019 44276\n"},
        {"the same in two sections with one protocol",
         "trimestrale\n"
         "acquisto-condiviso tardi 30387 36093\n"
         "corrispettivo ora 96211 31120\n"
         "liquidazione ora 11457 55880\n"
         "giornale-altrove ora 42551 56007\n"
         "acquisto-condiviso tardi 43062 75267\n"
         "anno-dopo tardi 96707 14568\n"},
    };
    corri(casi);
}

// Two purchases of one supplier with one number, date and protocol in two sections, the first's deferred VAT paid
// and settled: the second, registered where no period of the year takes it, is deleted at the year's end. The
// payment names both by its reference; its giro and the due dates it closed say it paid the first alone.
TEST(AnnoFisso, APaymentOfOnePurchaseDoesNotHoldAnotherWithItsNumber) {
    const Caso casi[] = {
        {"the second purchase goes to the next year",
         "trimestrale\n"
         "acquisto ora 9966 88146\n"
         "vendita tardi 21637 63877\n"
         "corrispettivo ora 31868 5902\n"
         "acquisto ora 41278 22375\n"
         "acquisto ora 87526 3133\n"
         "liquidazione ora 45113 66338\n"
         "liquidazione ora 32691 59368\n"
         "acquisto-condiviso ora 78366 57882\n"
         "liquidazione ora 51208 50708\n"
         "pagamento ora 67352 9903\n"
         "liquidazione ora 81604 29114\n"
         "acquisto ora 15021 72637\n"
         "acquisto ora 96556 36451\n"
         "acquisto tardi 60563 81309\n"
         "acquisto-condiviso ora 59531 56131\n"},
    };
    corri(casi);
}

// A document one of whose lines was annulled alone, its party's among them, is still found by its register lines
// and items: once collected (in the next year too) no other line of it goes alone, and its revision at the year's
// end takes its own party, moving its items with it.
TEST(AnnoFisso, ADocumentWithoutItsPartyLineIsStillItsPartys) {
    const Caso casi[] = {
        {"a deferred sale without its party line, collected in the next year, then another line annulled",
         "mensile aprile\n"
         "chiusura tardi 22469 39485\n"
         "salva-altrove ora 33926 62974\n"
         "vendita tardi 21437 9514\n"
         "vendita ora 48630 24898\n"
         "vendita tardi 47196 42477\n"
         "annulla-riga ora 97226 37758\n"
         "acquisto-condiviso ora 57288 60947\n"
         "anno-dopo tardi 10919 99187\n"
         "pagamento tardi 34395 2363\n"
         "vendita tardi 55084 31848\n"
         "incasso tardi 97576 62411\n"
         "riapri-pagato ora 24225 19447\n"},
        {"a sale in instalments without its party line, collected in the next year",
         "mensile\n"
         "vendita tardi 32200 97081\n"
         "salva-altrove ora 79745 20710\n"
         "rivedi ora 81857 99239\n"
         "rivedi tardi 38230 28619\n"
         "acquisto ora 95913 96841\n"
         "vendita-rate ora 88728 5310\n"
         "rivedi tardi 71094 53653\n"
         "annulla-riga ora 34494 6444\n"
         "anno-dopo ora 68652 44209\n"
         "riapri-pagato tardi 81296 39787\n"},
        {"a paid purchase without its VAT lines and party line, its payment annulled, moved at the year's end",
         "mensile\n"
         "registro tardi 84105 95439\n"
         "acquisto ora 19622 84724\n"
         "generico tardi 90881 52397\n"
         "elimina ora 22893 97772\n"
         "giornale-altrove ora 99680 83638\n"
         "acquisto tardi 42969 22524\n"
         "pagamento tardi 58163 93218\n"
         "annulla-documento tardi 65256 15009\n"
         "elimina tardi 41481 56811\n"
         "annulla-riga tardi 74393 9921\n"},
    };
    corri(casi);
}

// A payment annulled on the other PC while the journal prints: the due date it closed is free again, and the
// purchase, no longer paid, can be deleted with it.
TEST(AnnoFisso, APaymentAnnulledOnTheOtherPcFreesItsDueDate) {
    const Caso casi[] = {
        {"two purchases of one number and date, one's payment annulled during the print, the other deleted",
         "mensile\n"
         "acquisto ora 52143 55788\n"
         "vendita tardi 1106 79743\n"
         "vendita tardi 17480 92948\n"
         "acquisto-condiviso ora 62379 25067\n"
         "acquisto-condiviso tardi 73865 50510\n"
         "generico tardi 37099 45368\n"
         "pagamento tardi 51450 87895\n"
         "giornale-altrove tardi 4575 33039\n"
         "vendita tardi 91889 33166\n"
         "corrispettivo ora 34380 5707\n"
         "elimina tardi 41001 75245\n"},
    };
    corri(casi);
}

// A document one of whose items was paid or collected, in its year or in January of the next, keeps every part:
// deleted, revised or its VAT line annulled, it loses the payment's item.
TEST(AnnoFisso, APaidDocumentStaysWholeAcrossTheYearsEnd) {
    const Caso casi[] = {
        {"a deferred sale collected in the next year deleted back in its own",
         "mensile aprile\n"
         "vendita tardi 30556 88605\n"
         "anno-dopo tardi 30822 80841\n"
         "riapri-pagato ora 27014 11264\n"},
        {"a late sale in instalments collected in the next year revised to the date named",
         "mensile aprile\n"
         "registro ora 41175 70978\n"
         "vendita-rate tardi 86577 33840\n"
         "anno-dopo tardi 35789 96545\n"},
        {"a deferred purchase paid in January, its registration moved to February: its item falls with it",
         "mensile\n"
         "acquisto ora 10 3\n"
         "pagamento ora 20 0\n"
         "riapri-pagato ora 39 1\n"},
        {"a deferred purchase in instalments, one paid with its due date, its description revised",
         "mensile\n"
         "acquisto-condiviso ora 10 0\n"
         "pagamento ora 20 0\n"
         "riapri-pagato ora 2 1\n"},
        {"the open instalment of a purchase one of whose instalments was paid annulled",
         "mensile\n"
         "acquisto-condiviso ora 56669 87318\n"
         "pagamento tardi 17451 73553\n"
         "riapri-pagato ora 64991 80594\n"},
        {"the VAT line of a collected deferred sale annulled alone",
         "trimestrale aprile\n"
         "vendita ora 59619 77265\n"
         "incasso tardi 1057 45601\n"
         "riapri-pagato ora 34449 42687\n"},
    };
    corri(casi);
}

// Two purchases of one supplier with one number and date, each registered with its own protocol: the revision or
// deletion of one leaves the other's items and due dates.
TEST(AnnoFisso, EachPurchaseIsKnownByItsRegistration) {
    const Caso casi[] = {
        {"the revision of one of two invoices with one number and date takes the other's items",
         "trimestrale\n"
         "acquisto-condiviso ora 14925 9615\n"
         "registro ora 3510 5293\n"
         "acquisto-condiviso tardi 90235 62700\n"},
        {"the deletion of one of two invoices with one number and date takes the other's items",
         "trimestrale\n"
         "acquisto-condiviso tardi 42706 58010\n"
         "acquisto-condiviso ora 85012 5639\n"
         "elimina tardi 30564 95475\n"},
    };
    corri(casi);
}

// Two instalments of one document collected or paid on one day by two postings: each posting released its own
// item, and its revision or annulment takes that item back, not the other's.
TEST(AnnoFisso, TwoInstalmentsCollectedOnOneDayAreEachTheirOwn) {
    const Caso casi[] = {
        {"a second instalment collected on the day of one a settled month holds changes what it printed",
         "mensile aprile\n"
         "vendita-rate tardi 77875 69011\n"
         "incasso tardi 95249 62359\n"
         "liquidazione tardi 60181 62595\n"
         "pagamento-rata tardi 4777 94665\n"},
        {"the second of two instalments collected on one day revised to another date",
         "mensile\n"
         "vendita-rate ora 13104 7607\n"
         "incasso ora 6696 76540\n"
         "pagamento-rata ora 7935 34573\n"
         "rivedi ora 40715 55670\n"},
    };
    corri(casi);
}

// A deferred document the books wait to move whose items a collection or payment holds that a print for good holds
// too (the journal's, a settlement's): the collection can no longer be annulled, so the revision that moves its
// registration alone keeps the items and their posting, and the year reaches its end. A paid purchase's item a
// settlement counted keeps the registration it was settled by; its other items take the new one.
TEST(AnnoFisso, ADocumentWhosePrintedPaymentHoldsItsItemsStillMoves) {
    const Caso casi[] = {
        {"the sale waits for a revision its printed collection refuses",
         "mensile\n"
         "registro tardi 18897 59271\n"
         "registro tardi 72415 94318\n"
         "vendita tardi 75715 40050\n"
         "incasso tardi 52107 61222\n"
         "giornale tardi 96287 7722\n"},
        {"a purchase that must move to April is paid by two payments, one the first quarter's settlement holds",
         "trimestrale\n"
         "acquisto-condiviso tardi 31777 58629\n"
         "acquisto tardi 10521 73203\n"
         "vendita ora 40226 37343\n"
         "acquisto ora 32857 71612\n"
         "giornale tardi 41785 28518\n"
         "acquisto ora 40734 29890\n"
         "vendita ora 74842 20462\n"
         "giornale tardi 80453 90\n"
         "acquisto ora 60062 92107\n"
         "acquisto ora 66986 90357\n"
         "acquisto tardi 46108 75220\n"
         "acquisto-condiviso tardi 54466 11921\n"
         "pagamento ora 570 70990\n"
         "acquisto tardi 20128 11076\n"
         "vendita-rate ora 98594 52195\n"
         "pagamento ora 32684 36780\n"
         "acquisto ora 35538 81438\n"
         "vendita ora 5273 60917\n"
         "acquisto-condiviso tardi 3 61189\n"
         "annulla-documento ora 21951 91539\n"
         "liquidazione ora 71723 19493\n"},
        {"a purchase paid in a settled quarter moves after its VAT code became non-deductible from the next one",
         "trimestrale aprile\n"
         "giornale tardi 1585 44091\n"
         "acquisto-condiviso tardi 8680 58671\n"
         "pagamento ora 32809 15868\n"
         "liquidazione ora 12436 60578\n"
         "codice-iva tardi 65581 57068\n"},
        {"the same, its register lines annulled alone before the payment",
         "trimestrale\n"
         "acquisto-condiviso tardi 66069 93909\n"
         "annulla-documento ora 2671 56001\n"
         "pagamento ora 99327 8343\n"
         "registro ora 40516 34203\n"
         "liquidazione tardi 62005 40736\n"
         "codice-iva tardi 64725 7810\n"},
    };
    corri(casi);
}

// A deferred sale line entered by hand in the register, late into a printed month, collected by a collection the
// journal then printed: the line can no longer move, so the register's next print takes it rather than waiting for
// an annulment the collection refuses.
TEST(AnnoFisso, ARegisterLineCollectedByAPrintedCollectionStillMoves) {
    const Caso casi[] = {
        {"the register waits for a line whose printed collection holds its items",
         "mensile\n"
         "registro tardi 83901 72976\n"
         "riga-manuale tardi 99248 38680\n"
         "incasso ora 81164 50112\n"
         "giornale ora 18498 14193\n"},
    };
    corri(casi);
}

// A deferred sale line entered by hand late into a printed month, once the next year is open: its register lines'
// annulment, which asks the next year's journal whether the line was collected there, failed with a store error
// ("Errore: 19 ... Archivio: iva vendite"), so the year could not move it.
TEST(AnnoFisso, ALateLineIsAnnulledOnceTheNextYearIsOpen) {
    const Caso casi[] = {
        {"a late deferred sale line by hand, a purchase paid in the next year",
         "mensile aprile\n"
         "acquisto ora 56362 28365\n"
         "anno-dopo ora 22818 71218\n"
         "registro tardi 75259 38565\n"
         "riga-manuale tardi 96106 13720\n"},
    };
    corri(casi);
}

// A document saved or revised on the other PC while a print is in progress: the date its save named, or none,
// still holds once the print is done, or the print stores nothing.
TEST(AnnoFisso, APrintInProgressSeesWhatTheOtherPcSavesMeanwhile) {
    const Caso casi[] = {
        {"a late sale saved on the other PC while the next quarter's settlement shows its preview",
         "trimestrale\n"
         "liquidazione ora 39433 94509\n"
         "salva-altrove ora 16064 64910\n"},
        {"a sale revised on the other PC while the sales register's month shows its preview",
         "trimestrale\n"
         "vendita tardi 58659 43802\n"
         "acquisto ora 75069 21258\n"
         "acquisto ora 25545 13320\n"
         "pagamento ora 85458 34781\n"
         "rivedi-altrove tardi 3842 12652\n"},
    };
    corri(casi);
}

// An item reference that is not the paid document's own changes freely; its own is refused while the payment stands.
TEST(AnnoFisso, APaidDocumentsPartsAreWrittenNowhereElse) {
    const Caso casi[] = {
        {"the bank line of a collection on the day of the sale it collects: no item of the sale",
         "trimestrale\n"
         "vendita-rate ora 68938 10644\n"
         "incasso ora 97515 12765\n"
         "tocca-pagato ora 83042 81189\n"},
        {"a payment's own item, dated as the purchase it pays: no item of the purchase",
         "mensile\n"
         "giornale tardi 45459 46784\n"
         "acquisto ora 9658 21285\n"
         "corrispettivo tardi 8642 73272\n"
         "nota-credito tardi 97080 59782\n"
         "pagamento tardi 14553 90565\n"
         "acquisto ora 62122 91953\n"
         "pagamento ora 91290 39125\n"
         "annulla ora 28218 35686\n"
         "tocca-pagato tardi 48406 98399\n"},
    };
    corri(casi);
}

// A registration whose register lines were annulled keeps its protocol while its items stand: a line by hand under
// it is refused once the next year pays it.
TEST(AnnoFisso, AnAnnulledRegistrationPaidNextYearKeepsItsProtocol) {
    const Caso casi[] = {
        {"a purchase's lines annulled, its deferred item paid in the next year, a line by hand under its protocol",
         "trimestrale\n"
         "corrispettivo ora 84484 22474\n"
         "acquisto tardi 41850 38785\n"
         "vendita-rate ora 10310 88352\n"
         "rivedi ora 85295 37751\n"
         "tabella-altrove ora 78337 26756\n"
         "vendita ora 918 39720\n"
         "vendita tardi 74219 40335\n"
         "anno-dopo ora 22405 71367\n"
         "vendita tardi 67177 49681\n"
         "vendita ora 36523 15762\n"
         "chiusura tardi 59608 91897\n"
         "acquisto tardi 11707 85572\n"
         "incasso tardi 61475 90500\n"
         "incasso ora 42229 31611\n"
         "incasso tardi 43483 73071\n"
         "annulla-documento tardi 1079 83115\n"
         "anno-dopo tardi 36452 55074\n"
         "tocca-pagato ora 23929 67802\n"},
    };
    corri(casi);
}

// A collection names a sale by customer, number and date alone: one whose giro moved the VAT of the sale of that
// number in another section, and closed none of this one's due dates, is not this sale's.
TEST(AnnoFisso, ACollectionOfTheSameNumberInAnotherSectionPaysNotThisSale) {
    const Caso casi[] = {
        {"a late line by hand in section 1, a sale of its number and date in section 2 collected",
         "mensile\n"
         "registro tardi 77515 72828\n"
         "generico tardi 99946 35576\n"
         "vendita tardi 50949 66409\n"
         "acquisto-condiviso ora 83900 52167\n"
         "vendita ora 62397 37443\n"
         "acquisto tardi 86350 13916\n"
         "corrispettivo ora 2663 39033\n"
         "acquisto-condiviso tardi 69939 54613\n"
         "riga-manuale tardi 8366 40072\n"
         "acquisto-condiviso tardi 65047 68582\n"
         "anno-dopo tardi 65669 63569\n"
         "registro tardi 296 51714\n"
         "codice-battuto ora 21542 68440\n"
         "registro tardi 57500 47923\n"
         "pagamento tardi 18425 5433\n"
         "codice-battuto ora 22594 41727\n"
         "rivedi tardi 51147 52588\n"
         "incasso tardi 28669 69989\n"},
    };
    corri(casi);
}

// Another company's backup with the shared files restored, on this PC with the company list, then on the other
// without: the codes this company's lines use stay as they are, the codes nobody used go, and the documents after
// it take the backup's table.
TEST(AnnoFisso, ARestoreOfAnotherCompanyKeepsTheCodesInUse) {
    const Caso casi[] = {
        {"codes entered and used, one entered and not used, restored twice",
         "mensile\n"
         "codice-nuovo ora 1 1\n"
         "acquisto-condiviso ora 10 10\n"
         "codice-nuovo ora 2 2\n"
         "tabella-altrove ora 3 3\n"
         "vendita ora 5 5\n"
         "ripristino ora 1 1\n"
         "acquisto-condiviso ora 11 12\n"
         "codice-nuovo ora 4 4\n"
         "liquidazione ora 1 1\n"
         "ripristino ora 0 0\n"},
        {"a code whose document's register lines were annulled is still used by the document's rows",
         "trimestrale\n"
         "tabella-altrove tardi 52186 27137\n"
         "annulla-documento ora 85618 89097\n"
         "ripristino tardi 48395 23719\n"},
    };
    corri(casi);
}

// The open items carried into the next year are copies, dated in the old year, and no payment: a document they carry
// is paid only by a collection or payment of its own, and a refusal names each of those once.
TEST(AnnoFisso, AnOpenItemCarriedIntoTheNextYearIsNoPayment) {
    const Caso casi[] = {
        {"a sale in instalments, its first collected, carried over twice: the refusal names the collection once",
         "mensile\n"
         "vendita-rate ora 10 0\n"
         "incasso ora 10 0\n"
         "trasferimento ora 0 0\n"
         "trasferimento ora 0 0\n"
         "riapri-pagato ora 0 0\n"},
        {"a sale's collection carried over, then annulled: the copy left in the next year holds nothing",
         "mensile\n"
         "vendita-rate ora 10 0\n"
         "incasso ora 10 0\n"
         "trasferimento ora 0 0\n"
         "annulla ora 0 0\n"
         "elimina ora 0 0\n"},
        {"a sale carried over and collected in the next year is paid by that collection alone",
         "mensile\n"
         "vendita ora 0 0\n"
         "trasferimento ora 0 0\n"
         "anno-dopo ora 0 1\n"
         "modifica-pagato ora 0 0\n"
         "riapri-pagato ora 0 1\n"
         "elimina ora 0 0\n"},
        {"documents carried over and not paid are deleted and revised; one paid next year is refused",
         "trimestrale\n"
         "vendita ora 0 0\n"
         "acquisto ora 3 0\n"
         "trasferimento ora 0 0\n"
         "elimina ora 0 0\n"
         "rivedi tardi 5 1\n"
         "anno-dopo ora 0 0\n"
         "riapri-pagato ora 0 0\n"},
        {"an instalment carried over and paid in the next year leaves this year's due date, its payment annulled, free",
         "mensile\n"
         "liquidazione tardi 13593 86166\n"
         "acquisto tardi 65860 4059\n"
         "acquisto-condiviso ora 3386 33753\n"
         "pagamento tardi 70489 68902\n"
         "trasferimento tardi 21492 46259\n"
         "annulla tardi 54319 14859\n"
         "giornale tardi 6425 97360\n"
         "anno-dopo tardi 78846 13022\n"
         "riapri-pagato tardi 15153 38661\n"},
    };
    corri(casi);
}

// A document's parts written from the next year, or from this one against a payment of the next.
TEST(AnnoFisso, APaidDocumentIsHeldFromEitherYear) {
    const Caso casi[] = {
        {"a purchase paid in this year takes no due date by hand in the next, where its register does not hold it",
         "trimestrale aprile\n"
         "acquisto ora 78461 53712\n"
         "pagamento ora 44865 8478\n"
         "tocca-dopo tardi 32003 7274\n"},
        {"an item added by hand to a sale and collected in the next year holds the sale paid",
         "mensile aprile\n"
         "vendita ora 70193 27348\n"
         "tocca-dopo ora 83854 94275\n"
         "anno-dopo tardi 18733 10555\n"
         "tocca-pagato tardi 23692 63062\n"},
        {"an item added by hand to a sale collected in the next year is not annulled",
         "trimestrale\n"
         "codice-battuto ora 46051 16569\n"
         "tocca-dopo ora 91842 98627\n"
         "vendita ora 45791 65061\n"
         "anno-dopo tardi 73176 69211\n"
         "riapri-pagato tardi 52297 18142\n"},
    };
    corri(casi);
}

}  // namespace

// A sale paid in this year by a collection joined to its item by reference alone closed no due date, and its
// balanced item goes nowhere: the next year's gate must read the reference payments of the year before's journal,
// else the sale's item is annulled from 2025.
TEST(AnnoFisso, ASaleJoinedToACollectionIsHeldFromTheNextYear) {
    const Caso casi[] = {
        {"an item of a sale joined to a collection annulled from the next year",
         "trimestrale aprile\n"
         "vendita-rate tardi 83459 63225\n"
         "riferimento-proprio ora 43361 90205\n"
         "tocca-dopo ora 96141 76852\n"},
    };
    corri(casi);
}

// A sale's deferred item annulled by hand from the next year, then the sale's VAT lines annulled: its items go
// with them, and the item annulled before is no difference between the two any more.
TEST(AnnoFisso, AnItemAnnulledByHandGoesWithItsDocumentsLines) {
    const Caso casi[] = {
        {"a sale's item annulled from 2025, then its VAT lines annulled",
         "trimestrale aprile\n"
         "codice-battuto tardi 52751 29481\n"
         "tocca-dopo ora 71393 6444\n"
         "annulla-documento ora 25398 26427\n"},
    };
    corri(casi);
}

// A late sale the year's end moves into the next year, joined before to a collection under the collection's own
// reference: the refusal names that collection, which is annulled as it says, and the sale then goes.
TEST(AnnoFisso, ALateSaleJoinedToACollectionLeavesTheYearOnceItIsAnnulled) {
    const Caso casi[] = {
        {"a sale of 31/12 no period takes, joined to a collection of the same day",
         "trimestrale\n"
         "liquidazione ora 71541 2067\n"
         "liquidazione ora 89974 22638\n"
         "liquidazione ora 71674 584\n"
         "liquidazione ora 76822 83689\n"
         "vendita ora 17620 2984\n"
         "riferimento-proprio tardi 34781 41676\n"},
        {"a sale of March saved after the first quarter's settlement, joined to a collection of 31/12",
         "trimestrale\n"
         "liquidazione ora 93452 69969\n"
         "liquidazione tardi 1784 32708\n"
         "liquidazione tardi 81747 69461\n"
         "liquidazione ora 46994 9555\n"
         "vendita tardi 16179 19960\n"
         "riferimento-proprio tardi 79063 76807\n"},
        {"a sale of 31/12 among others the year's end moves, joined to a collection",
         "trimestrale\n"
         "liquidazione ora 25274 85400\n"
         "liquidazione tardi 39655 14315\n"
         "liquidazione tardi 13798 66830\n"
         "vendita-rate tardi 33946 75044\n"
         "liquidazione ora 56914 14153\n"
         "vendita-rate tardi 62982 6320\n"
         "vendita ora 90855 58660\n"
         "vendita tardi 40348 89465\n"
         "vendita ora 91129 73597\n"
         "vendita tardi 50926 92607\n"
         "riferimento-proprio ora 72005 12435\n"},
        {"a late sale of section 2, books begun in April, joined to a collection",
         "trimestrale aprile\n"
         "vendita tardi 36818 65164\n"
         "vendita-rate ora 95568 6716\n"
         "liquidazione tardi 28512 13600\n"
         "vendita ora 29173 78096\n"
         "codice-battuto ora 21439 46409\n"
         "liquidazione tardi 37789 69288\n"
         "liquidazione tardi 79321 64422\n"
         "salva-altrove tardi 84254 84790\n"
         "vendita ora 35549 44857\n"
         "vendita tardi 24068 31223\n"
         "vendita ora 78638 35101\n"
         "vendita-rate tardi 18202 44658\n"
         "riferimento-proprio tardi 30784 96236\n"},
    };
    corri(casi);
}

// A reference that names several documents, one of them paid, names a paid document: the carried line under it keeps
// its reference in the next year, whatever section or register line by hand the paid one has, and a collection
// joined under it holds each of them. A due date naming no registration, once paid, holds every registration of its
// number and date.
TEST(AnnoFisso, AReferenceNamingAPaidDocumentAmongOthersIsHeld) {
    const Caso casi[] = {
        {"a purchase registered three times, one registration's VAT paid in 2025",
         "mensile\n"
         "acquisto-condiviso ora 78687 17688\n"
         "trasferimento ora 87994 67388\n"
         "acquisto-condiviso ora 25972 21572\n"
         "acquisto-condiviso tardi 81052 86471\n"
         "anno-dopo tardi 69919 36264\n"
         "tocca-dopo ora 18257 55701\n"},
        {"two sales of one number in two sections, one collected after the transfer",
         "mensile aprile\n"
         "vendita tardi 93138 71238\n"
         "elimina tardi 27617 71617\n"
         "riga-manuale ora 4170 19867\n"
         "registro ora 52211 47991\n"
         "vendita ora 89264 43299\n"
         "vendita tardi 93801 22745\n"
         "acquisto ora 10565 85962\n"
         "trasferimento ora 52134 60462\n"
         "nota-credito ora 68593 58638\n"
         "acquisto ora 34963 28023\n"
         "acquisto tardi 51520 58311\n"
         "rivedi tardi 69111 11164\n"
         "incasso tardi 5093 75964\n"
         "tocca-dopo tardi 3116 30261\n"},
        {"a due date naming no registration, paid in 2025, holds each registration of its number and date",
         "mensile\n"
         "acquisto-condiviso ora 47469 982\n"
         "acquisto ora 35444 1399\n"
         "rivedi-codice tardi 22065 43419\n"
         "elimina ora 52067 67594\n"
         "trasferimento ora 33296 63293\n"
         "acquisto-condiviso ora 14414 33220\n"
         "vendita-rate tardi 39468 33506\n"
         "acquisto ora 95794 47621\n"
         "vendita ora 68206 71591\n"
         "acquisto-condiviso ora 88347 31712\n"
         "acquisto ora 1403 9713\n"
         "vendita ora 21593 36296\n"
         "acquisto ora 36689 80454\n"
         "tocca-dopo ora 70588 10234\n"
         "anno-dopo tardi 306 9072\n"
         "vendita-rate ora 81385 20828\n"
         "acquisto tardi 65200 36984\n"
         "acquisto tardi 53256 52170\n"
         "acquisto tardi 14748 68311\n"
         "vendita ora 22923 83932\n"
         "tocca-dopo tardi 48540 86649\n"},
        {"the same due date paid in 2025, then another registration's item annulled there",
         "mensile\n"
         "acquisto-condiviso ora 20752 75293\n"
         "vendita tardi 4592 12293\n"
         "rivedi ora 89953 18656\n"
         "nota-credito tardi 31618 97692\n"
         "acquisto-condiviso tardi 29367 73920\n"
         "acquisto tardi 47426 30769\n"
         "acquisto-condiviso ora 6612 4873\n"
         "tocca-dopo ora 14507 46994\n"
         "anno-dopo ora 79560 82546\n"
         "tocca-dopo ora 92374 55076\n"},
        {"a purchase whose register lines were annulled, registered again, paid: a due date naming neither is held",
         "trimestrale\n"
         "salva-altrove tardi 11080 74096\n"
         "vendita tardi 95142 91379\n"
         "chiusura tardi 11664 51829\n"
         "corrispettivo tardi 37885 49173\n"
         "rivedi ora 30937 37243\n"
         "acquisto-condiviso tardi 54953 74367\n"
         "acquisto tardi 69651 97069\n"
         "vendita ora 8484 79492\n"
         "vendita ora 67243 67439\n"
         "giornale-altrove tardi 4303 27543\n"
         "giornale-altrove tardi 29103 87491\n"
         "vendita ora 28257 91499\n"
         "annulla-documento ora 3131 51693\n"
         "acquisto-condiviso ora 36553 60509\n"
         "pagamento ora 8523 88196\n"
         "tocca-dopo tardi 37975 94802\n"},
        {"a carried sale of section 2 whose reference names a sale of section 1 registered by hand, collected in 2025",
         "trimestrale aprile\n"
         "vendita ora 72079 99093\n"
         "giornale tardi 87493 68929\n"
         "vendita tardi 18145 75407\n"
         "riga-manuale ora 39867 69010\n"
         "anno-dopo ora 69109 78215\n"
         "acquisto-condiviso ora 14063 34657\n"
         "codice-battuto ora 5748 24551\n"
         "vendita ora 87752 53857\n"
         "tocca-dopo tardi 22059 81285\n"},
        {"a purchase of section 2, one line annulled, carried, registered again in section 1, paid in 2025",
         "trimestrale\n"
         "acquisto-condiviso ora 6413 4827\n"
         "annulla-riga ora 93836 9216\n"
         "trasferimento tardi 45717 57433\n"
         "acquisto-condiviso tardi 31536 94238\n"
         "anno-dopo ora 24410 93014\n"
         "tocca-dopo ora 94352 41957\n"},
        {"a collection under its own reference joined to a sale of section 1 holds section 2's of that number and date",
         "trimestrale aprile\n"
         "giornale tardi 14322 71464\n"
         "vendita ora 88297 11416\n"
         "codice-battuto ora 43652 31965\n"
         "riferimento-proprio ora 72914 56263\n"
         "acquisto ora 56650 41039\n"
         "vendita tardi 14185 84624\n"
         "acquisto ora 83221 94211\n"
         "vendita ora 85188 67267\n"
         "vendita-rate tardi 55557 41616\n"
         "tabella-altrove tardi 25503 59789\n"
         "vendita ora 72364 94920\n"
         "tocca-dopo tardi 68600 2786\n"},
    };
    corri(casi);
}

// A paid document revised keeping its amounts keeps its items as stored, an instalment annulled by hand still
// annulled; one no payment holds has its items written again from its rows.
TEST(AnnoFisso, APaidDocumentsRevisionKeepsItsItemsAsStored) {
    const Caso casi[] = {
        {"a purchase's item annulled from 2025, the purchase paid, then revised",
         "trimestrale\n"
         "acquisto-condiviso ora 65227 52326\n"
         "tocca-dopo tardi 77763 45084\n"
         "pagamento ora 70523 7603\n"
         "riapri-pagato ora 33970 13773\n"},
        {"a purchase's item annulled, the purchase paid, late, then revised",
         "trimestrale\n"
         "acquisto-condiviso tardi 99346 291\n"
         "tocca-dopo tardi 44662 41252\n"
         "pagamento ora 20183 80852\n"
         "riapri-pagato tardi 51702 52729\n"},
        {"a purchase's item annulled, the purchase paid in 2025, then revised",
         "trimestrale\n"
         "acquisto-condiviso ora 68544 38463\n"
         "tocca-dopo tardi 7681 35748\n"
         "anno-dopo ora 65159 87040\n"
         "riapri-pagato tardi 49919 97849\n"},
        {"a sale's instalment annulled, the sale collected in 2025, then revised",
         "mensile aprile\n"
         "vendita-rate tardi 21168 31046\n"
         "tocca-dopo ora 54234 49324\n"
         "anno-dopo tardi 1216 78771\n"
         "riapri-pagato tardi 96020 33329\n"},
        {"a sale's item annulled, the sale joined to a collection, moved at the year's end",
         "trimestrale\n"
         "registro tardi 71855 58615\n"
         "vendita tardi 28361 28086\n"
         "tocca-dopo ora 22590 3420\n"
         "riferimento-proprio ora 54692 98131\n"},
        {"a sale's item annulled in 2024 after another's in 2025, joined to a collection, moved at the year's end",
         "trimestrale aprile\n"
         "giornale ora 19961 95529\n"
         "vendita ora 66593 80070\n"
         "corrispettivo ora 89177 30611\n"
         "vendita ora 43457 22135\n"
         "vendita tardi 61662 62223\n"
         "tocca-dopo tardi 61577 88396\n"
         "tocca-dopo tardi 40368 30404\n"
         "riferimento-proprio tardi 24922 14439\n"},
    };
    corri(casi);
}

// A sale's VAT lines annulled, its items with them, then a collection joined to its customer's line: the year's end
// moves it, writing its lines again, and its items with them.
TEST(AnnoFisso, ASaleWithoutItsVatLinesMovedWhileCollectedTakesItsItemsBack) {
    const Caso casi[] = {
        {"a sale's VAT lines annulled, the sale joined to a collection, moved at the year's end",
         "trimestrale\n"
         "liquidazione tardi 70397 80660\n"
         "vendita ora 4688 95657\n"
         "giornale-altrove tardi 17799 98202\n"
         "vendita tardi 77629 17502\n"
         "annulla-documento ora 68408 19365\n"
         "riferimento-proprio tardi 94409 89502\n"},
    };
    corri(casi);
}

// An item added by hand to a sale keeps the date it was typed with when a revision moves the sale to another: its
// collection then pays no item of the sale, whose own items stay free; the collection's own line is still held.
TEST(AnnoFisso, AnItemAddedByHandIsTheDocumentsOfItsOwnDate) {
    const Caso casi[] = {
        {"an item added by hand to a sale, the sale revised to another date, the item collected",
         "trimestrale\n"
         "vendita-rate tardi 21444 15285\n"
         "tocca-dopo tardi 96496 6603\n"
         "rivedi ora 20447 76297\n"
         "incasso tardi 62016 76690\n"
         "riapri-pagato tardi 98923 2766\n"},
        {"a sale's date revised after a 2025 item named it, then its VAT lines annulled",
         "mensile\n"
         "vendita-rate tardi 22846 14403\n"
         "tocca-dopo ora 54068 20411\n"
         "vendita ora 99208 64857\n"
         "rivedi ora 62180 73284\n"
         "anno-dopo ora 823 72931\n"
         "tocca-pagato tardi 12732 28053\n"},
        {"an item added by hand, the sale's date revised, the item collected in 2025, the collection's line annulled",
         "mensile\n"
         "vendita tardi 43840 38160\n"
         "tocca-dopo tardi 75901 85363\n"
         "rivedi tardi 31319 8640\n"
         "anno-dopo ora 79686 65385\n"
         "tocca-dopo tardi 3899 92062\n"},
        {"an item added by hand, the sale's date revised and collected in 2025, an open item of the sale annulled",
         "trimestrale\n"
         "vendita tardi 35482 99391\n"
         "acquisto ora 1371 14861\n"
         "chiusura ora 99252 46375\n"
         "vendita-rate ora 65706 13146\n"
         "generico tardi 9175 14021\n"
         "corrispettivo ora 82951 61808\n"
         "generico tardi 56500 43540\n"
         "acquisto tardi 79719 15078\n"
         "tocca-dopo tardi 6460 25243\n"
         "vendita tardi 13087 55037\n"
         "rivedi tardi 84358 24472\n"
         "acquisto ora 25583 20955\n"
         "anno-dopo ora 25760 52724\n"
         "anno-dopo tardi 15747 61869\n"
         "anno-dopo tardi 56420 80348\n"
         "acquisto ora 43857 30990\n"
         "pagamento ora 65098 13772\n"
         "riapri-pagato ora 94409 26046\n"},
        {"an item added by hand to a sale, the sale revised to another date, the item collected, annulled from 2025",
         "mensile\n"
         "vendita ora 59476 97499\n"
         "acquisto tardi 51302 19017\n"
         "elimina ora 71168 37964\n"
         "acquisto tardi 56060 76906\n"
         "vendita ora 48647 33216\n"
         "tocca-dopo tardi 4507 47579\n"
         "registro tardi 62868 58846\n"
         "registro ora 63098 86116\n"
         "nota-credito tardi 3478 23928\n"
         "codice-battuto ora 60341 24385\n"
         "rivedi tardi 98493 30660\n"
         "salva-altrove tardi 79498 18820\n"
         "acquisto tardi 43582 81976\n"
         "vendita-rate ora 15006 10672\n"
         "incasso ora 2024 69228\n"
         "codice-nuovo tardi 12642 55728\n"
         "rivedi tardi 9407 54516\n"
         "acquisto tardi 25438 68029\n"
         "acquisto-condiviso tardi 19410 56276\n"
         "rivedi tardi 54 16535\n"
         "vendita-rate ora 8118 62961\n"
         "tocca-dopo tardi 75814 17348\n"},
        {"an item added by hand from 2025, the sale redated, its own items collected, the hand one annulled",
         "trimestrale\n"
         "vendita tardi 86223 42152\n"
         "corrispettivo tardi 80726 19284\n"
         "acquisto ora 69685 83767\n"
         "acquisto ora 77150 302\n"
         "chiusura tardi 31762 56395\n"
         "acquisto tardi 2551 37664\n"
         "rivedi ora 97314 58432\n"
         "vendita tardi 37263 57215\n"
         "codice-battuto tardi 48356 20811\n"
         "liquidazione tardi 62754 87347\n"
         "tocca-dopo tardi 14151 11579\n"
         "rivedi tardi 49060 4902\n"
         "incasso ora 11590 59588\n"
         "tocca-dopo ora 94973 14676\n"},
    };
    corri(casi);
}

// An item added by hand to a sale from the next year, then the sale's VAT lines annulled: every item of the sale's
// number and date goes with them, the one added by hand too.
TEST(AnnoFisso, AnItemAddedByHandGoesWithItsSalesLines) {
    const Caso casi[] = {
        {"an item added by hand to a sale from 2025, then the sale's VAT lines annulled",
         "trimestrale\n"
         "acquisto tardi 82384 88763\n"
         "vendita tardi 75761 39985\n"
         "acquisto-condiviso tardi 38147 63778\n"
         "vendita tardi 52306 61993\n"
         "vendita tardi 41432 80487\n"
         "vendita-rate tardi 9003 78268\n"
         "vendita tardi 57354 24576\n"
         "tabella-altrove ora 90381 24604\n"
         "tocca-dopo tardi 99754 2051\n"
         "vendita ora 16428 5447\n"
         "annulla-documento ora 94133 85992\n"},
    };
    corri(casi);
}
