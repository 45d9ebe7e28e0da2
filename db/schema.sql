-- The register database of TILMA: farms, fields and blocks with the answers stored against them,
-- weather archives and data sources, models and their classes, events, the scheduler, report
-- numbers, help files, users and the models' own settings.
--
-- Names are kept letter for letter, blanks included: the library's statements use them as they are.
-- IDs of farms, fields, blocks, events, schedule entries and reports are assigned on insert. Text
-- keys compare without regard to case. The farm, field and block tables gain one answer column per
-- registered question at run time, and each list question gets its item table "_<question>".

CREATE TABLE [Farms] (
    [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [NAME] CHAR(49) COLLATE NOCASE
);

CREATE TABLE [Fields] (
    [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [NAME] CHAR(49) COLLATE NOCASE,
    [FARM_ID] INTEGER,
    [ARCHIVE] CHAR(30) COLLATE NOCASE
);
CREATE INDEX [Fields by farm] ON [Fields] ([FARM_ID], [NAME]);

-- Block IDs are read back as at most 8 digits.
CREATE TABLE [Field Blocks] (
    [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [FIELD_ID] INTEGER,
    [NAME] CHAR(49) COLLATE NOCASE
);
-- By field alone, so that a field's blocks are read in ID order where no order is asked for.
CREATE INDEX [Blocks by field] ON [Field Blocks] ([FIELD_ID]);

-- A write updates first and then inserts: the insert must be refused when the row exists.
CREATE TABLE [Field Blocks Private] (
    [Block] INTEGER,
    [Model] CHAR(30) COLLATE NOCASE,
    [Key] VARCHAR(255) COLLATE NOCASE,
    [Value] VARCHAR(255),
    UNIQUE ([Block], [Model], [Key])
);

CREATE TABLE [Met Data Archives] (
    [ID] CHAR(30) COLLATE NOCASE PRIMARY KEY,
    [NAME] CHAR(49) COLLATE NOCASE,
    [LOGGER] CHAR(30) COLLATE NOCASE,
    [EXTRAINFO] CHAR(49)
);

CREATE TABLE [Data Sources] (
    [ID] CHAR(30) COLLATE NOCASE PRIMARY KEY,
    [NAME] CHAR(49) COLLATE NOCASE
);

CREATE TABLE [Models] (
    [ID] CHAR(30) COLLATE NOCASE PRIMARY KEY,
    [NAME] CHAR(49) COLLATE NOCASE,
    [CLASS] CHAR(30) COLLATE NOCASE
);

-- "System" is the hidden class; a model of class "All" is listed under every class.
CREATE TABLE [Model Classes] (
    [ID] CHAR(30) COLLATE NOCASE PRIMARY KEY
);

CREATE TABLE [Users] (
    [ID] CHAR(30) COLLATE NOCASE PRIMARY KEY,
    [LOGINNAME] CHAR(49),
    [MODEL] CHAR(30) COLLATE NOCASE
);

-- Registering a help file inserts first and updates the title only when the insert is refused.
CREATE TABLE [HelpFiles] (
    [FileName] VARCHAR(255) COLLATE NOCASE UNIQUE,
    [Name] VARCHAR(255)
);

-- Questions, one table per level. Column is the question key and, for farm, field and block
-- questions, the name of the answer column (in upper case). Type: 1 text, 2 whole number, 3 real,
-- 4 yes/no, 5 date, 6 time, 7 list item, 99 caption, 100 and above no stored answer.
CREATE TABLE [Farms Columns] (
    [Column] VARCHAR(255) COLLATE NOCASE UNIQUE,
    [Question] VARCHAR(255),
    [Help] VARCHAR(255),
    [Type] INTEGER,
    [Parameter] INTEGER,
    [Miniumn] DOUBLE,
    [Maxiumn] DOUBLE
);

CREATE TABLE [Fields Columns] (
    [Column] VARCHAR(255) COLLATE NOCASE UNIQUE,
    [Question] VARCHAR(255),
    [Help] VARCHAR(255),
    [Type] INTEGER,
    [Parameter] INTEGER,
    [Miniumn] DOUBLE,
    [Maxiumn] DOUBLE
);

CREATE TABLE [Field Blocks Columns] (
    [Column] VARCHAR(255) COLLATE NOCASE UNIQUE,
    [Question] VARCHAR(255),
    [Help] VARCHAR(255),
    [Type] INTEGER,
    [Parameter] INTEGER,
    [Miniumn] DOUBLE,
    [Maxiumn] DOUBLE
);

-- The questions of the event dialog open at the moment; filled and emptied around each dialog.
CREATE TABLE [Events Columns] (
    [Column] VARCHAR(255) COLLATE NOCASE,
    [Question] VARCHAR(255),
    [Help] VARCHAR(255),
    [Type] INTEGER,
    [Parameter] INTEGER,
    [Miniumn] DOUBLE,
    [Maxiumn] DOUBLE
);

CREATE TABLE [Events] (
    [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [DATE] DATETIME,
    [FARM] INTEGER,
    [FIELD] INTEGER,
    [BLOCK] INTEGER,
    [SOURCE] VARCHAR(255) COLLATE NOCASE,
    [EVENT] VARCHAR(255) COLLATE NOCASE,
    [RUN ID] INTEGER,
    [VALUE_KEY] INTEGER,
    [COMMENTS] VARCHAR(255)
);
CREATE INDEX [Events by field] ON [Events] ([FIELD], [DATE]);

CREATE TABLE [Schedule] (
    [ID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [Next Run] DATETIME,
    [Last Run] DATETIME,
    [Frequency] INTEGER,
    [FarmID] INTEGER,
    [FieldID] INTEGER,
    [CropID] CHAR(30) COLLATE NOCASE,
    [ModelID] CHAR(30) COLLATE NOCASE,
    [Action] CHAR(30)
);

-- At most one report number per field and model.
CREATE TABLE [Reports] (
    [ReportID] INTEGER PRIMARY KEY AUTOINCREMENT,
    [FieldID] INTEGER,
    [ModelID] CHAR(30) COLLATE NOCASE,
    UNIQUE ([FieldID], [ModelID])
);

-- Settings of a model family, kept under a fixed model key.
CREATE TABLE [Models Data] (
    [Model] CHAR(30) COLLATE NOCASE,
    [Key] VARCHAR(255) COLLATE NOCASE,
    [Value] VARCHAR(255),
    UNIQUE ([Model], [Key])
);

-- Suite-wide settings: written to DataBase Data and read through Global Data, one table under two
-- names, so that what is written is what is read.
CREATE TABLE [DataBase Data] (
    [Key] VARCHAR(255) COLLATE NOCASE UNIQUE,
    [Value] VARCHAR(255)
);
CREATE VIEW [Global Data] AS SELECT [Key], [Value] FROM [DataBase Data];
