constituents.cs: constituents of the watershed example
1
atrazine
1
ecoli
0

8
so4 ca mg na k cl co3 hco3
3
seo4 seo3 boron
