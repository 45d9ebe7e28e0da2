/*
 * Builds the table-driven cases of the model tests: for each shipped model, the dialogs to open
 * from its Run menu, the steps a user takes in each, the SQL that reads back what was stored, and
 * the output lines a run must produce. The step factories and script assemble dialog scripts;
 * orchardModel gives the four orchard models their shared frame, and each case function adds setup
 * SQL, dialogs and outputs. The cases form three lists built once on first call, and withField and
 * expectOutputs resolve the {field} placeholder and compare a run's files with the expected ones.
 */
#include "model_cases.h"

#include "test_files.h"

namespace tilma::models::test {

namespace {

using db::test::DialogScript;
using db::test::Step;
using Kind = Step::Kind;

// Each factory fills the Step members in the order kind, key, text, slot; only answer can set a
// slot, and the checks locked, open and absent carry no text.
Step answer(const char* key, const char* text, int slot = 0) {
    return {Kind::Answer, key, text, slot};
}
Step locked(const char* key) {
    return {Kind::Locked, key, "", 0};
}
Step open(const char* key) {
    return {Kind::Open, key, "", 0};
}
Step absent(const char* key) {
    return {Kind::Absent, key, "", 0};
}
// shows puts the expected value in the text member, as in the psyllid case, where the automatic
// year must show 1 before it is changed.
Step shows(const char* key, const char* grid) {
    return {Kind::Shows, key, grid, 0};
}
// refused has no key: its text is the whole message the model's check must give, which refusals()
// later gathers.
Step refused(const char* message) {
    return {Kind::Refused, "", message, 0};
}

// questions stays -1 unless a case passes a count (nectria passes 3, the mildew orchard dialog 1);
// it is copied into the script unchanged.
DialogScript script(const char* title, std::vector<Step> steps, int questions = -1) {
    DialogScript s;
    s.title = title;
    s.steps = std::move(steps);
    s.questions = questions;
    return s;
}

// The orchard's variety table as the models read it (the custom table "ORVA" of the suite-wide store).
std::string varietyTable(const char* cells) {
    // cells must be one or more comma-separated (Key, Value) tuples: ORVARows and ORVAColumns give
    // the table's size and ORVACust(column,row) each cell, as the two-row mildew table shows.
    return std::string("INSERT INTO [DataBase Data] ([Key],[Value]) VALUES ") + cells;
}

// The same rows that ScabSeason::writeVarietyTable writes: a single Cox row whose second cell is
// High and third is Low.
const char* const kCoxHigh = "('ORVARows','1'), ('ORVAColumns','3'), ('ORVACust(1,1)','Cox'), "
                             "('ORVACust(2,1)','High'), ('ORVACust(3,1)','Low')";

// The orchard dialog of a model that asks each block for its variety only.
DialogCase orchardDialog(const char* variety, int questions = -1) {
    // The three empty strings mean no hint check and no SQL before the dialog; withField fills the
    // stored query's {field}, and the expected text ends in a newline, as each row read back does.
    return {"Orchard...",
            "blockDialog",
            script("Configure Orchard", {absent("ScabConidia"), answer("AppleVariety", variety)}, questions),
            "",
            "",
            "",
            "SELECT AppleVariety FROM [Field Blocks] WHERE FIELD_ID = {field}",
            std::string(variety) + "\n"};
}

// The orchard models share their frame: a Configure... dialog of field questions and an Orchard...
// dialog of block questions, over a season of their own.
ModelCase orchardModel(const char* name, const char* stem, const char* modelFile, const char* seasonFile,
                       const char* menuName) {
    ModelCase c;
    c.name = name;
    c.stem = stem;
    c.modelFile = modelFile;
    c.seasonFile = seasonFile;
    c.crop = "Fruit";
    c.menuName = menuName;
    c.fieldName = "North Block";
    // These settings are identical for all four orchard models; gauge is "Processing " followed by
    // the menu name, so mildew expects "Processing Powdery Mildew".
    c.runMenu = "ORVA";
    c.gauge = std::string("Processing ") + menuName;
    return c;
}

ModelCase scab() {
    ModelCase c = orchardModel("Scab", "SCABMOD", SCAB_MODEL_FILE, SCAB_SEASON_CSV, "Scab");
    // setup runs before the field is selected and before any dialog opens.
    c.setup = varietyTable(kCoxHigh);
    // Dates are typed day first and read back as year-month-day with a time; AutoFinishDate is
    // never answered, yet it reads back as 0. The hint check compares the second line of the Start
    // Date question's text with the From ... To range given here.
    c.dialogs = {
        {"Configure...", "questionDialog",
         script("Scab Configure",
                {answer("Start Date", "10/04/2005"), answer("Finish Date", "12/04/2005"),
                 answer("SummerStart Date", "27/03/2005"), answer("SummerFinish Date", "30/10/2005"),
                 answer("ScabSpore", "Both"), answer("ScabAscospore", "1.High")}),
         "Start Date", "From 2005/04/10 00:00:00 To 2005/04/12 12:00:00", "",
         "SELECT [Start Date], [Finish Date], [AutoFinishDate], [ScabSpore], [SummerStart Date], "
         "[SummerFinish Date], [ScabAscospore] FROM Fields WHERE ID = {field}",
         "2005-04-10 00:00:00|2005-04-12 00:00:00|0|Both|2005-03-27 00:00:00|2005-10-30 00:00:00|1.High\n"},
        {"Orchard...", "blockDialog",
         script("Configure Orchard", {answer("AppleVariety", "Cox"), answer("ScabConidia", "2.Moderate")}),
         "", "", "", "SELECT AppleVariety, ScabConidia FROM [Field Blocks] WHERE FIELD_ID = {field}",
         "Cox|2.Moderate\n"}};
    c.outputs = {{"ScabA.ODD", -1, SCAB_DATA_DIR "/ScabA.expected"},
                 {"SCABTAB.ODD", 2, "Cox - High Susceptibility - 2.Moderate Scab Conidia,1037,,12,,12,,14"}};
    return c;
}

ModelCase fireblight() {
    ModelCase c = orchardModel("Fireblight", "FIREMOD", FIRE_MODEL_FILE, FIRE_SEASON_CSV, "Fireblight");
    c.setup = varietyTable("('ORVARows','1'), ('ORVAColumns','3'), ('ORVACust(1,1)','Conference'), "
                           "('ORVACust(2,1)','Low'), ('ORVACust(3,1)','Low')");
    // Its block dialog comes from orchardDialog, so it also checks that ScabConidia is not asked
    // there.
    c.dialogs = {
        {"Configure...", "questionDialog",
         script("Fireblight Configure", {answer("Start Date", "01/05/2005"),
                                         answer("Finish Date", "08/05/2005"), answer("fbVariety", "Pears")}),
         "Start Date", "From 2005/05/01 00:00:00 To 2005/05/09 12:00:00", "",
         "SELECT [Start Date], [Finish Date], [fbVariety] FROM Fields WHERE ID = {field}",
         "2005-05-01 00:00:00|2005-05-08 00:00:00|Pears\n"},
        orchardDialog("Conference")};
    // The block has no full bloom date in this field's diary.
    c.outputs = {{"FireC.ODD", -1, FIRE_DATA_DIR "/FireC.expected"},
                 {"FIRETAB.ODD", 1, "Conference (No Full Bloom Date),1037,,12,,12,,14"}};
    return c;
}

ModelCase nectria() {
    ModelCase c = orchardModel("Nectria", "NECTMOD", NECT_MODEL_FILE, NECT_SEASON_CSV, "Nectria");
    c.setup = varietyTable(kCoxHigh);
    c.dialogs = {{"Configure...", "questionDialog",
                  script("Nectria Configure",
                         {answer("Start Date", "10/10/2005"), answer("Finish Date", "11/10/2005")}, 3),
                  "Start Date", "From 2005/10/10 00:00:00 To 2005/10/12 12:00:00", "",
                  "SELECT [Start Date], [Finish Date] FROM Fields WHERE ID = {field}",
                  "2005-10-10 00:00:00|2005-10-11 00:00:00\n"},
                 orchardDialog("Cox")};
    // The NECTTAB.ODD block header carries one more pair of cells than the other orchard tables'
    // headers.
    c.outputs = {{"NectA.ODD", -1, NECT_DATA_DIR "/NectA.expected"},
                 {"NECTTAB.ODD", 3, "Cox,1037,,12,,12,,14,,0"}};
    return c;
}

ModelCase mildew() {
    ModelCase c = orchardModel("Mildew", "MILDMOD", MILDEW_MODEL_FILE, MILDEW_SEASON_CSV, "Powdery Mildew");
    // The severe-weather diary is the other models' and stays greyed here.
    c.greyedEntries = {"Severe Weather"};
    // Two variety rows, where ORVACust(1,2) is Discovery; the expected MILDTAB line calls Cox
    // High, which is the third cell of its row, while the second cell is Moderate.
    c.setup =
        varietyTable("('ORVARows','2'), ('ORVAColumns','3'), ('ORVACust(1,1)','Cox'), "
                     "('ORVACust(2,1)','Moderate'), ('ORVACust(3,1)','High'), ('ORVACust(1,2)','Discovery'), "
                     "('ORVACust(2,2)','Low'), ('ORVACust(3,2)','Low')");
    c.dialogs = {
        {"Configure...", "questionDialog",
         script("Configure", {answer("Start Date", "01/05/2011"), answer("Finish Date", "07/05/2011"),
                              answer("PMConidia", "2.Moderate")}),
         "Start Date", "From 2011/05/01 00:00:00 To 2011/05/09 00:00:00", "",
         "SELECT [Start Date], [Finish Date], [PMConidia] FROM Fields WHERE ID = {field}",
         "2011-05-01 00:00:00|2011-05-07 00:00:00|2.Moderate\n"},
        orchardDialog("Cox", 1)};
    c.outputs = {{"MildewB.ODD", -1, MILDEW_DATA_DIR "/MildewB.expected"},
                 {"MILDTAB.ODD", 3, "Cox - High Susceptibility,1037,,12,,12,,14"}};
    return c;
}

ModelCase psyllid() {
    // Psyllid sets no seasonFile and no setup SQL, and its one dialog checks a value that is
    // already stored before it changes it.
    ModelCase c;
    c.name = "Psyllid";
    c.stem = "PSYLLID";
    c.modelFile = PSYLLID_MODEL_FILE;
    c.crop = "Fruit";
    c.menuName = "Pear Psyllid";
    c.fieldName = "Conference";
    c.runMenu = "VERMALT";
    // Choosing the model answered the year questions: automatic, this year. The grower turns the
    // automatic year off and asks for 2013.
    c.dialogs = {
        {"VERMALT Configuration...", "questionDialog",
         script("VERMALT Configuration", {shows("VermaltAutoYear", "1"), answer("VermaltAutoYear", "0"),
                                          answer("VermaltYear", "2013")}),
         "", "", "", "SELECT VermaltAutoYear, VermaltYear FROM Fields WHERE ID = {field}", "0|2013\n"}};
    c.gauge = "Processing Pear Psyllid";
    // The progress window follows the reading of the year to its end.
    c.lastPercent = 99;
    // The {field} in the file name is replaced by the field id when the output is read, so each
    // field writes its own E.ODD file.
    c.outputs = {{"{field}E.ODD", -1, PSYLLID_DATA_DIR "/graphE.expected"}};
    return c;
}

ModelCase beet() {
    ModelCase c;
    c.name = "Beet";
    c.stem = "BEETSOW";
    c.modelFile = BEET_MODEL_FILE;
    c.crop = "Root";
    c.chosenAtStart = true;
    c.menuName = "SOWPLAN: Red-Beet";
    c.fieldName = "Beet Field";
    c.runMenu = "SOWPLAN";
    // Ticking "grouped" opens the group questions and locks the number of coulters; a drill whose
    // coulters exactly fill the bed is refused with the sum that shows it, and the dialog stays.
    const std::vector<Step> drill = {
        locked("Number of Groups"),
        open("Number of Coulters"),
        answer("Grouped", "1"),
        open("Number of Groups"),
        locked("Number of Coulters"),
        answer("Grouped", "0"),
        locked("Number of Groups"),
        answer("Crop Duration", "100"),
        answer("Bed Width", "1.83"),
        answer("Coulter Distance", "0.41"),
        answer("Coulter Width", "0.19"),
        answer("Number of Lines", "1. Single"),
        answer("Number of Coulters", "5"),
        refused(
            "Not enough space between tractor wheels.\r\ni.e.\r\n0.41 \xD7 ( 5 - 1 ) + 0.19 = 1.83 > 1.83"),
        answer("Coulter Distance", "0.3"),
        answer("Coulter Width", "0.05"),
        answer("Number of Coulters", "6"),
    };
    // Seed bought by 50,000 opens only its price.
    const std::vector<Step> money = {
        answer("Red-Beet Fixed Area Costs", "1500"),  answer("Red-Beet Fixed Yield Costs", "5"),
        answer("Red-Beet SeedsQuan", "50,000 Seeds"), open("Red-Beet Seed Costs 50Thousand"),
        locked("Red-Beet Seed Costs Million"),        locked("Red-Beet Seed Costs 1Kg"),
        locked("RED-BEET Weight1000Seeds"),           answer("Red-Beet Seed Costs 50Thousand", "4.5"),
    };
    // The refused sum is 0.41 times (5 - 1) plus 0.19 = 1.64 + 0.19 = 1.83, which is not below the
    // 1.83 bed; the retry gives 0.3 times 5 + 0.05 = 1.55, so it is accepted and reads back as
    // 0.3, 0.05 and 6. Target Settings has no stored query, so nothing is read back for it.
    // Financial Settings first sets every beet value column of Farms to 100 and reads its answers
    // from Farms, with no {field}.
    c.dialogs = {
        {"Field Settings...", "questionDialog", script("Field Settings", drill), "", "", "",
         "SELECT [Crop Duration], [Bed Width], [Coulter Distance], [Coulter Width], [Number of Lines], "
         "[Grouped], [Number of Coulters] FROM Fields WHERE ID = {field}",
         "100|1.83|0.3|0.05|1. Single|0|6\n"},
        {"Target Settings...", "questionDialog",
         script("Target Settings",
                {answer("Red-Beet Target Grade", "40 - 45"), answer("Red-Beet Seeds Germinating", "80"),
                 answer("Red-Beet Seeds Harvested", "0.8")}),
         "", "", "", "", ""},
        {"Financial Settings...", "questionDialog", script("Financial Settings", money), "", "",
         "UPDATE [Farms] SET [Value Red-Beets25 - 40] = 100, [Value Red-Beets40 - 45] = 100, "
         "[Value Red-Beets45 - 50] = 100, [Value Red-Beets50 - 55] = 100, [Value Red-Beets55 - 60] = 100, "
         "[Value Red-Beets60 - 65] = 100, [Value Red-Beets65 - 75] = 100, [Value Red-Beets75 +] = 100",
         "SELECT [Red-Beet SeedsQuan], [Red-Beet Seed Costs 50Thousand] FROM Farms", "50,000 Seeds|4.5\n"}};
    c.outputs = {{"Sowplan.ODD", 15, ",0,,0,Seed Price per 50 Thousand Seeds:,64,4.50,0,,0"},
                 {"Sowplan.ODD", 19, ",0,,0,Rows adjacent to wheeling:,64,21.4 Seeds per metre of row,0,,0"}};
    return c;
}

} // namespace

// Collects the text of every Refused step in dialog and step order; a case with no refused step
// gives an empty list.
std::vector<std::string> ModelCase::refusals() const {
    std::vector<std::string> messages;
    for (const DialogCase& dialog : dialogs)
        for (const Step& step : dialog.script.steps)
            if (step.kind == Kind::Refused)
                messages.push_back(step.text);
    return messages;
}

// Replaces each {field}, which is seven characters long, with the field id, searching again from
// the start after each replacement; text without the placeholder comes back unchanged.
std::string withField(std::string text, const std::string& field) {
    for (size_t at; (at = text.find("{field}")) != std::string::npos;)
        text.replace(at, 7, field);
    return text;
}

// Output file names pass through withField as well. A negative line compares the whole file, line
// by line, with the file named by text; otherwise only that line, counted from 0, is compared, and
// a file that is too short reads as an empty line, so the mismatch is still reported.
void expectOutputs(const ModelCase& model, const std::string& sites, const std::string& field) {
    for (const OutputLine& output : model.outputs) {
        const auto lines = tilma::test::fileLines(sites + "/" + withField(output.file, field));
        if (output.line < 0) {
            EXPECT_EQ(lines, tilma::test::fileLines(output.text)) << output.file;
        } else {
            EXPECT_EQ(lines.size() > size_t(output.line) ? lines[size_t(output.line)] : "", output.text)
                << output.file << " line " << output.line;
        }
    }
}

// Each list is a function-local static, built once on first call; the returned reference stays
// valid for the whole run, which the parameterized suites and the fixture constructors both read.
const std::vector<ModelCase>& orchardCases() {
    static const std::vector<ModelCase> cases = {scab(), fireblight(), nectria(), mildew()};
    return cases;
}

const std::vector<ModelCase>& psyllidCases() {
    static const std::vector<ModelCase> cases = {psyllid()};
    return cases;
}

const std::vector<ModelCase>& beetCases() {
    static const std::vector<ModelCase> cases = {beet()};
    return cases;
}

} // namespace tilma::models::test
