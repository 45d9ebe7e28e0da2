-- What a new register holds: the model classes, the models that come with the suite under their
-- classes, and the two data sources that come with it (text files and TOA5 station files).

INSERT INTO [Model Classes] ([ID]) VALUES ('System'), ('All'), ('Fruit'), ('Root');

INSERT INTO [Models] ([ID], [NAME], [CLASS]) VALUES
    ('SCABMOD', 'Scab', 'Fruit'),
    ('FIREMOD', 'Fireblight', 'Fruit'),
    ('NECTMOD', 'Nectria', 'Fruit'),
    ('MILDMOD', 'Powdery Mildew', 'Fruit'),
    ('PSYLLID', 'Pear Psyllid', 'Fruit'),
    ('BEETSOW', 'SOWPLAN: Red-Beet', 'Root');

-- The scheduler's system actions, offered under the hidden class: the sixth character of the ID
-- names the action.
INSERT INTO [Models] ([ID], [NAME], [CLASS]) VALUES
    ('~TASK1', 'Transfer Weather Data', 'System'),
    ('~TASK2', 'Exit TILMA', 'System'),
    ('~TASK3', 'Report Medium: Standard Viewer', 'System'),
    ('~TASK4', 'Report Medium: HTML', 'System');

INSERT INTO [Data Sources] ([ID], [NAME]) VALUES ('TEXTLOG32', 'Text Files'), ('TOA5LOG', 'TOA5 Station File');
